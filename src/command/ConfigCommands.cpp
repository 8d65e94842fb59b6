#include "command/ConfigCommands.h"

#include <array>
#include <string>
#include <thread>

#include "command/CommandBodies.h"
#include "command/CommandFraming.h"
#include "protocol/NmeaOutputs.h"
#include "ui/OutputControls.h"
#include "ui/Readings.h"

namespace quelmar::command {

using protocol::Stored;
using ui::Control;

namespace {

constexpr int kFiveHertz = 4;  // the fix-rate box's entry for 5 Hz

std::string OutputRatesFromBoxes(const ui::Ui& ui) {
  std::array<int, protocol::kNmeaOutputs.size()> rates{};
  for (std::size_t i = 0; i < rates.size(); ++i)
    rates[i] = ui.SelectedIndex(ui::kOutputControls[i].rateBox);
  return OutputRatesBody(rates);
}

}  // namespace

ConfigCommands::ConfigCommands(ui::Ui& ui, link::PortWriter& port) : ui_(ui), port_(port) {}

void ConfigCommands::Pause() const {
  std::this_thread::sleep_for(kPause);
}

void ConfigCommands::HotRestart() {
  SendStored(port_, Stored::HotRestart);
}
void ConfigCommands::WarmRestart() {
  SendStored(port_, Stored::WarmRestart);
}
void ConfigCommands::ColdRestart() {
  SendStored(port_, Stored::ColdRestart);
}

void ConfigCommands::RestoreDefaultOutput() {
  SendStored(port_, Stored::DefaultOutput);
  Pause();
  SendStored(port_, Stored::QueryOutputRates);
}

void ConfigCommands::QueryOutputRates() {
  SendStored(port_, Stored::QueryOutputRates);
}

void ConfigCommands::ConfirmOutputRates() {
  SendCommand(port_, OutputRatesFromBoxes(ui_));
  Pause();
  SendStored(port_, Stored::QueryOutputRates);
}

void ConfigCommands::SetFixRate() {
  const int index = ui_.SelectedIndex(Control::FixRateBox);
  if (index < 0 || index > kFiveHertz) {
    ui_.ShowMessage({"Choose a fix rate of 1 to 5 Hz from the list.", "Warning", ui::Icon::Warning,
                     ui::Buttons::Ok,
                     "\"" + ui_.Text(Control::FixRateBox) + "\" is not one of the rates.", true});
    return;
  }
  if (ui::LinkIsOn(ui_) && index != kFiveHertz) {
    const ui::Message question{"It will turn off 5HZ function,\nAre you still want to do?",
                               "Warning",
                               ui::Icon::None,
                               ui::Buttons::YesNo,
                               "",
                               true};
    if (ui_.ShowMessage(question) == ui::Answer::No) return;
  }
  SendCommand(port_, FixRateBody(index));
}

void ConfigCommands::QueryFixRate() {
  SendStored(port_, Stored::QueryFixRate);
}

void ConfigCommands::SetDgpsMode() {
  const bool sbas = ui_.Checked(Control::DgpsChoiceOn);
  SendCommand(port_, DgpsModeBody(sbas ? 2 : 0));
  Pause();
  SendStored(port_, Stored::QueryDgpsMode);
  SendCommand(port_, SbasSwitchBody(sbas));
}

void ConfigCommands::QueryDgpsMode() {
  SendStored(port_, Stored::QueryDgpsMode);
}

void ConfigCommands::QueryFirmware() {
  SendStored(port_, Stored::QueryRelease);
}

}  // namespace quelmar::command
