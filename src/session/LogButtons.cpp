#include "session/LogButtons.h"

namespace quelmar::session {

void LogButtons::StartLog() {
  const auto chosen = ui_.ShowSaveDialog(ui::Control::LogFileDialog);
  if (!chosen) return;
  // ".TXT" is always added, whatever the chosen name ends with.
  const auto opened = log_.Open(*chosen + ".TXT");
  if (!opened) {
    ui_.ShowMessage({"Open Error", "Open Error", ui::Icon::None, ui::Buttons::Ok,
                     opened.error().message, true});
  }
}

}  // namespace quelmar::session
