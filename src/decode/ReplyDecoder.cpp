#include "decode/ReplyDecoder.h"

#include <string>

#include "decode/NumberText.h"

namespace quelmar::decode {

using ui::Control;

namespace {

// What the receiver said of the command, for the detail text of "Set Failed!".
std::string RefusalDetail(std::string_view command, std::string_view flag) {
  const auto result = ScanInteger(flag);
  if (!result) return "The receiver's reply to PMTK" + std::string(command) + " carried no result.";
  std::string meaning;
  switch (*result) {
    case 0:
      meaning = "invalid command";
      break;
    case 1:
      meaning = "command not supported";
      break;
    case 2:
      meaning = "valid command, but it failed";
      break;
    default:
      meaning = "result " + std::string(flag);
  }
  return "The receiver answered PMTK" + std::string(command) + ": " + meaning + ".";
}

}  // namespace

void ReplyDecoder::DecodeReply(const FieldTable& f) {
  const auto reply = ScanIntegerAfter(f[0], "PMTK");
  if (!reply) return;  // PMTKLOG, PMTKCHN and other replies without a number
  switch (*reply) {
    case 1:
      return Acknowledgement(f);
    case 500:
      return FixControl(f);
    case 501:
      return DgpsMode(f);
    case 514:
      return NmeaOutput(f);
    case 705:
      return FirmwareRelease(f);
    case 707:
      if (ShowEpoStatus_) ShowEpoStatus_(f);
      return;
    default:
      return;
  }
}

// $PMTK001,314,3*36
void ReplyDecoder::Acknowledgement(const FieldTable& f) {
  // The SBAS switch goes out with every DGPS setting, whose own acknowledgement is the one shown.
  if (LeadingInteger(f[1]) == 313) return;
  ui::Message box;
  if (LeadingInteger(f[2]) == 3) {
    box.text = "Set Successful!";
    box.title = "Send ok";
  } else {
    box.text = "Set Failed!";
    box.title = "Error";
    box.detail = RefusalDetail(f[1], f[2]);
  }
  // Shown without waiting: the receive path goes on while the box is open.
  ui_.QueueMessage(box);
}

// $PMTK500,1000,0,0,0,0*1A
void ReplyDecoder::FixControl(const FieldTable& f) {
  constexpr std::pair<std::int64_t, int> kIntervals[] = {
      {1000, 0}, {500, 1}, {333, 2}, {250, 3}, {200, 4}};
  const auto interval = LeadingInteger(f[1]);
  for (const auto& [milliseconds, index] : kIntervals) {
    if (interval == milliseconds) ui_.SetSelectedIndex(Control::cbFix, index);
  }
}

// $PMTK501,2*28
void ReplyDecoder::DgpsMode(const FieldTable& f) {
  const auto mode = LeadingInteger(f[1]);
  if (mode == 0) ui_.SetChecked(Control::rbDisable, true);
  if (mode == 2) ui_.SetChecked(Control::rbWAAS, true);
}

// $PMTK514,0,1,1,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0*2B
void ReplyDecoder::NmeaOutput(const FieldTable& f) {
  struct Output {
    std::size_t field;
    Control indicator;
    Control rate;
  };
  constexpr Output kOutputs[] = {
      {1, Control::CheckBox5, Control::cbGLL},  {2, Control::CheckBox4, Control::cbRMC},
      {3, Control::CheckBox6, Control::cbVTG},  {4, Control::CheckBox1, Control::cbGGA},
      {5, Control::CheckBox2, Control::cbGSA},  {6, Control::CheckBox3, Control::cbGSV},
      {18, Control::CheckBox7, Control::cbZDA}, {19, Control::CheckBox9, Control::cbMCHN},
  };
  for (const Output& output : kOutputs) {
    const auto rate = LeadingInteger(f[output.field]);
    ui_.SetChecked(output.indicator, rate != 0);
    // A rate the box has no entry for leaves it with none selected.
    ui_.SetSelectedIndex(output.rate, rate >= 0 && rate <= 5 ? static_cast<int>(rate) : -1);
  }
}

// $PMTK705,AXN_1.30,0000,20090609,*20
void ReplyDecoder::FirmwareRelease(const FieldTable& f) {
  if (!f[1].starts_with("AXN_")) {
    for (Control c : {Control::Button2, Control::Button3, Control::Button4})
      ui_.SetEnabled(c, false);
  }
  std::string version(f[1]);
  for (std::size_t slot = 2; slot <= 4; ++slot) (version += ',') += f[slot];
  ui_.SetText(Control::Label27, version);
}

}  // namespace quelmar::decode
