#include "ui/Readings.h"

#include "text/NumberText.h"
#include "ui/OutputControls.h"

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

std::optional<std::int64_t> EstimateBaud(const Ui& ui) {
  if (AutoBaudChosen(ui)) return std::nullopt;
  return SelectedBaud(ui);
}

std::array<int, protocol::kNmeaOutputs.size()> RateEntries(const Ui& ui) {
  std::array<int, protocol::kNmeaOutputs.size()> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i)
    entries[i] = ui.SelectedIndex(kOutputControls[i].rateBox);
  return entries;
}

}  // namespace quelmar::ui
