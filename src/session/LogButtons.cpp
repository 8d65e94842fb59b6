#include "session/LogButtons.h"

#include "view/Prompts.h"

namespace quelmar::session {

void LogButtons::StartLog() {
  const auto chosen = ui_.ShowSaveDialog(ui::Control::LogFileDialog);
  if (!chosen) return;
  // ".TXT" is always added, whatever the chosen name ends with.
  const auto opened = log_.Open(*chosen + ".TXT");
  if (!opened) view::ShowLogOpenError(ui_, opened.error().message);
}

}  // namespace quelmar::session
