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
constexpr int kFiveHertz = 4;  // index of "5" in cbFix

}  // namespace

ConfigCommands::ConfigCommands(ui::Ui& ui, link::PortWriter& port,
                               std::function<void()> restartQueries)
    : ui_(ui), port_(port), restartQueries_(std::move(restartQueries)) {}

void ConfigCommands::Pause() const {
  std::this_thread::sleep_for(kPause);
}

void ConfigCommands::hotClick() {
  Restart("$PMTK101*32\r\n");
}
void ConfigCommands::warmClick() {
  Restart("$PMTK102*31\r\n");
}
void ConfigCommands::coldClick() {
  Restart("$PMTK103*30\r\n");
}

void ConfigCommands::Restart(const char* sentence) {
  SendSentence(port_, sentence);
  ResetStatusView();
  ui_.SetTimerEnabled(Control::Timer2, true);
}

// The decoded receiver state is left alone: the next sentence fills the edits from it again.
void ConfigCommands::ResetStatusView() {
  ui_.SetText(Control::Edit1, "0");
  ui_.SetText(Control::Memo1, "");
  ui_.SetText(Control::EdPDOP, "");
  for (Control c : {Control::EdHeight, Control::EdSpeed, Control::EdTime, Control::EdDate}) {
    ui_.SetText(c, "0");
  }
  restartQueries_();
  for (Control c : {Control::CheckBox1, Control::CheckBox2, Control::CheckBox3, Control::CheckBox4,
                    Control::CheckBox5, Control::CheckBox6, Control::CheckBox7}) {
    ui_.SetChecked(c, false);
  }
}

void ConfigCommands::btDefaultClick() {
  SendSentence(port_, "$PMTK314,-1*04\r\n");
  Pause();
  SendSentence(port_, kQueryOutput);
}

void ConfigCommands::btNAQueryClick() {
  SendSentence(port_, kQueryOutput);
}

void ConfigCommands::btConfirmClick() {
  auto rate = [&](Control box) {
    const int index = ui_.SelectedIndex(box);
    return index >= 0 && index <= 5 ? index : 0;
  };
  char body[96];
  std::snprintf(body, sizeof body, "$PMTK314,%d,%d,%d,%d,%d,%d,0,0,0,0,0,0,0,0,0,0,0,%d,%d",
                rate(Control::cbGLL), rate(Control::cbRMC), rate(Control::cbVTG),
                rate(Control::cbGGA), rate(Control::cbGSA), rate(Control::cbGSV),
                rate(Control::cbZDA), rate(Control::cbMCHN));
  SendCommand(port_, body);
  Pause();
  SendSentence(port_, kQueryOutput);
}

void ConfigCommands::btFixSetClick() {
  constexpr int kIntervals[] = {1000, 500, 333, 250, 200};
  const int index = ui_.SelectedIndex(Control::cbFix);
  if (index < 0 || index > kFiveHertz) {
    ui_.ShowMessage({"Choose a fix rate of 1 to 5 Hz from the list.", "Warning", ui::Icon::Warning,
                     ui::Buttons::Ok,
                     "\"" + ui_.Text(Control::cbFix) + "\" is not one of the rates.", true});
    return;
  }
  if (ui_.Text(Control::Button1) == "Off" && index != kFiveHertz) {
    const ui::Message question{"It will turn off 5HZ function,\nAre you still want to do?",
                               "Warning",
                               ui::Icon::None,
                               ui::Buttons::YesNo,
                               "",
                               true};
    if (ui_.ShowMessage(question) == ui::Answer::No) return;
  }
  char body[32];
  std::snprintf(body, sizeof body, "$PMTK300,%d,0,0,0,0", kIntervals[index]);
  SendCommand(port_, body);
}

void ConfigCommands::btFixQueryClick() {
  SendSentence(port_, kQueryFix);
}

void ConfigCommands::btDGPSSetClick() {
  const bool sbas = ui_.Checked(Control::rbsbenable);
  SendCommand(port_, sbas ? "$PMTK301,2" : "$PMTK301,0");
  Pause();
  SendSentence(port_, kQueryDgps);
  SendCommand(port_, sbas ? "$PMTK313,1" : "$PMTK313,0");
}

void ConfigCommands::btDGQueryClick() {
  SendSentence(port_, kQueryDgps);
}

void ConfigCommands::btVerQueryClick() {
  SendSentence(port_, kQueryRelease);
}

}  // namespace quelmar::command
