#include "ui/Readings.h"

#include "text/NumberText.h"

namespace quelmar::ui {

bool LinkIsOn(const Ui& ui) {
  return ui.Text(Control::LinkButton) != "On";
}

bool AutoBaudChosen(const Ui& ui) {
  return ui.Text(Control::BaudBox) == kAutoBaud;
}

std::int64_t SelectedBaud(const Ui& ui) {
  return text::LeadingInteger(ui.Text(Control::BaudBox));
}

}  // namespace quelmar::ui
