/*
 * Turns the settings chosen in the configuration controls into command sequences for the port,
 * after range checks and questions where a choice needs them.
 */
#include "session/ConfigButtons.h"

#include "ui/Readings.h"
#include "view/Prompts.h"

namespace quelmar::session {

using ui::Control;

namespace {
constexpr int kFiveHertz = 4;  // the fix-rate box's entry for 5 Hz
}  // namespace

void ConfigButtons::ConfirmOutputRates() {
  Send(command::SetOutputRates(ui::RateEntries(ui_)));
}

void ConfigButtons::SetFixRate() {
  const int index = ui_.SelectedIndex(Control::FixRateBox);
  if (index < 0 || index > kFiveHertz)
    return view::ShowNotAFixRate(ui_, ui_.Text(Control::FixRateBox));
  // With the link on, entry 2 asks first and a refusal sends nothing; entry 4, or any valid entry
  // with the link off, goes straight through.
  if (ui::LinkIsOn(ui_) && index != kFiveHertz && !view::ConfirmLeavingFiveHertz(ui_)) return;
  Send(command::SetFixRate(index));
}

void ConfigButtons::SetDgpsMode() {
  Send(command::SetDgpsMode(ui_.Checked(Control::DgpsChoiceOn) ? 2 : 0));
}

void ConfigButtons::EraseEpo() {
  if (!view::ConfirmEraseEpo(ui_)) return;
  Send(protocol::Stored::EraseEpo);
  epo_.ShowErased();
}

}  // namespace quelmar::session
