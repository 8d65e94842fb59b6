#include "session/ErrorDisplay.h"

#include "ui/Version.h"

namespace quelmar::session {

ui::Message ErrorMessage(std::string_view message, std::string_view detail) {
  ui::Message box;
  box.text = message;
  if (!box.text.empty() && static_cast<unsigned char>(box.text.back()) > '.') box.text += '.';
  box.title = ui::kApplicationTitle;
  box.icon = ui::Icon::Error;
  box.buttons = ui::Buttons::Ok;
  box.detail = detail;
  return box;
}

void ShowFailure(ui::Ui& ui, const Failure& failure) {
  ui.ShowMessage(ErrorMessage(failure.message, failure.detail));
}

void Report(ui::Ui& ui, const Result<>& outcome) {
  if (!outcome) ShowFailure(ui, outcome.error());
}

void QueueFailure(ui::Ui& ui, const Failure& failure, bool ofLink) {
  ui::Message box = ErrorMessage(failure.message, failure.detail);
  box.ofLink = ofLink;
  ui.QueueMessage(box);
}

void RunHandler(ui::Ui& ui, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ui.ShowMessage(ErrorMessage(error.what()));
  }
}

}  // namespace quelmar::session
