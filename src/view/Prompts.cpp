/*
 * Builds fixed boxes and shows them with ShowMessage, which waits until the box is closed, so the
 * calling handler goes no further before that.
 */
#include "view/Prompts.h"

#include <string>

namespace quelmar::view {

// The typed text is quoted in the detail: 7 gives "7" is not one of the rates.
void ShowNotAFixRate(ui::Ui& ui, std::string_view typed) {
  ui.ShowMessage({"Choose a fix rate of 1 to 5 Hz from the list.", "Warning", ui::Icon::Warning,
                  ui::Buttons::Ok, "\"" + std::string(typed) + "\" is not one of the rates.",
                  true});
}

bool ConfirmLeavingFiveHertz(ui::Ui& ui) {
  const ui::Message question{"It will turn off 5HZ function,\nAre you still want to do?",
                             "Warning",
                             ui::Icon::None,
                             ui::Buttons::YesNo,
                             "",
                             true};
  // Any answer but No goes on, while ConfirmEraseEpo goes on only with Yes.
  return ui.ShowMessage(question) != ui::Answer::No;
}

bool ConfirmEraseEpo(ui::Ui& ui) {
  const ui::Message question{"Clear The EPO Data ?", "AGPS Message", ui::Icon::None,
                             ui::Buttons::YesNo, ""};
  return ui.ShowMessage(question) == ui::Answer::Yes;
}

void ShowNotConnected(ui::Ui& ui) {
  ui.ShowMessage({"Warning", "No connected.", ui::Icon::Warning, ui::Buttons::Ok, ""});
}

void ShowLogOpenError(ui::Ui& ui, std::string_view reason) {
  // The heading is the same for every failure; only the detail, taken from `reason`, tells them
  // apart.
  ui.ShowMessage(
      {"Open Error", "Open Error", ui::Icon::None, ui::Buttons::Ok, std::string(reason), true});
}

}  // namespace quelmar::view
