#include "session/ErrorDisplay.h"

namespace quelmar::session {

ui::Message ErrorMessage(std::string_view message, std::string_view detail) {
  ui::Message box;
  box.text = message;
  if (!box.text.empty() && static_cast<unsigned char>(box.text.back()) > '.') box.text += '.';
  box.title = kApplicationTitle;
  box.icon = ui::Icon::Error;
  box.buttons = ui::Buttons::Ok;
  box.detail = detail;
  return box;
}

void QueueError(ui::Ui& ui, const Error& error) {
  ui.QueueMessage(ErrorMessage(error.what(), error.detail()));
}

void RunHandler(ui::Ui& ui, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Error& error) {
    ui.ShowMessage(ErrorMessage(error.what(), error.detail()));
  } catch (const std::exception& error) {
    ui.ShowMessage(ErrorMessage(error.what()));
  }
}

}  // namespace quelmar::session
