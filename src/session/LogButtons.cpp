#include "session/LogButtons.h"

namespace quelmar::session {

void LogButtons::StartLog() {
  const auto chosen = ui_.ShowSaveDialog(ui::Control::LogFileDialog);
  if (!chosen) return;
  // ".TXT" is always added, whatever the chosen name ends with.
  const std::string reason = log_.Open(*chosen + ".TXT");
  if (!reason.empty()) {
    ui_.ShowMessage({"Open Error", "Open Error", ui::Icon::None, ui::Buttons::Ok, reason, true});
  }
}

}  // namespace quelmar::session
