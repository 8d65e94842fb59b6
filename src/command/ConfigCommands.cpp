#include "command/ConfigCommands.h"

#include <cstdio>
#include <thread>

#include "command/CommandFraming.h"

namespace quelmar::command {

using ui::Control;

namespace {

constexpr const char* kQueryOutput = "$PMTK414*33\r\n";
constexpr const char* kQueryFix = "$PMTK400*36\r\n";
constexpr const char* kQueryDgps = "$PMTK401*37\r\n";
constexpr const char* kQueryRelease = "$PMTK605*31\r\n";
constexpr int kFiveHertz = 4;  // index of "5" in the fix-rate box

}  // namespace

ConfigCommands::ConfigCommands(ui::Ui& ui, link::PortWriter& port,
                               std::function<void()> restartQueries)
    : ui_(ui), port_(port), restartQueries_(std::move(restartQueries)) {}

void ConfigCommands::Pause() const {
  std::this_thread::sleep_for(kPause);
}

void ConfigCommands::HotRestart() {
  Restart("$PMTK101*32\r\n");
}
void ConfigCommands::WarmRestart() {
  Restart("$PMTK102*31\r\n");
}
void ConfigCommands::ColdRestart() {
  Restart("$PMTK103*30\r\n");
}

void ConfigCommands::Restart(const char* sentence) {
  SendSentence(port_, sentence);
  ResetStatusView();
  ui_.SetTimerEnabled(Control::QueryTimer, true);
}

// The decoded receiver state is left alone: the next sentence fills the edits from it again.
void ConfigCommands::ResetStatusView() {
  ui_.SetText(Control::FixTimeBox, "0");
  ui_.SetText(Control::SentenceEcho, "");
  ui_.SetText(Control::PdopBox, "");
  for (Control c : {Control::AltitudeBox, Control::SpeedBox, Control::TimeBox, Control::DateBox}) {
    ui_.SetText(c, "0");
  }
  restartQueries_();
  for (Control c :
       {Control::GgaIndicator, Control::GsaIndicator, Control::GsvIndicator, Control::RmcIndicator,
        Control::GllIndicator, Control::VtgIndicator, Control::ZdaIndicator}) {
    ui_.SetChecked(c, false);
  }
}

void ConfigCommands::RestoreDefaultOutput() {
  SendSentence(port_, "$PMTK314,-1*04\r\n");
  Pause();
  SendSentence(port_, kQueryOutput);
}

void ConfigCommands::QueryOutputRates() {
  SendSentence(port_, kQueryOutput);
}

void ConfigCommands::ConfirmOutputRates() {
  auto rate = [&](Control box) {
    const int index = ui_.SelectedIndex(box);
    return index >= 0 && index <= 5 ? index : 0;
  };
  char body[96];
  std::snprintf(body, sizeof body, "$PMTK314,%d,%d,%d,%d,%d,%d,0,0,0,0,0,0,0,0,0,0,0,%d,%d",
                rate(Control::GllRateBox), rate(Control::RmcRateBox), rate(Control::VtgRateBox),
                rate(Control::GgaRateBox), rate(Control::GsaRateBox), rate(Control::GsvRateBox),
                rate(Control::ZdaRateBox), rate(Control::MchnRateBox));
  SendCommand(port_, body);
  Pause();
  SendSentence(port_, kQueryOutput);
}

void ConfigCommands::SetFixRate() {
  constexpr int kIntervals[] = {1000, 500, 333, 250, 200};
  const int index = ui_.SelectedIndex(Control::FixRateBox);
  if (index < 0 || index > kFiveHertz) {
    ui_.ShowMessage({"Choose a fix rate of 1 to 5 Hz from the list.", "Warning", ui::Icon::Warning,
                     ui::Buttons::Ok,
                     "\"" + ui_.Text(Control::FixRateBox) + "\" is not one of the rates.", true});
    return;
  }
  if (ui_.Text(Control::LinkButton) == "Off" && index != kFiveHertz) {
    const ui::Message question{"It will turn off 5HZ function,\nAre you still want to do?",
                               "Warning",
                               ui::Icon::Warning,
                               ui::Buttons::YesNo,
                               "",
                               true};
    if (ui_.ShowMessage(question) == ui::Answer::No) return;
  }
  char body[32];
  std::snprintf(body, sizeof body, "$PMTK300,%d,0,0,0,0", kIntervals[index]);
  SendCommand(port_, body);
}

void ConfigCommands::QueryFixRate() {
  SendSentence(port_, kQueryFix);
}

void ConfigCommands::SetDgpsMode() {
  const bool sbas = ui_.Checked(Control::DgpsChoiceOn);
  SendCommand(port_, sbas ? "$PMTK301,2" : "$PMTK301,0");
  Pause();
  SendSentence(port_, kQueryDgps);
  SendCommand(port_, sbas ? "$PMTK313,1" : "$PMTK313,0");
}

void ConfigCommands::QueryDgpsMode() {
  SendSentence(port_, kQueryDgps);
}

void ConfigCommands::QueryFirmware() {
  SendSentence(port_, kQueryRelease);
}

}  // namespace quelmar::command
