#include "view/ReplyView.h"

#include <string>

#include "protocol/NmeaOutputs.h"
#include "text/NumberText.h"
#include "ui/OutputControls.h"

namespace quelmar::view {

using ui::Control;

namespace {

// What the receiver said of the command, for the detail text of "Set Failed!".
std::string RefusalDetail(const decode::Acknowledgement& acknowledgement) {
  if (!text::ScanInteger(acknowledgement.flag))
    return "The receiver's reply to PMTK" + acknowledgement.command + " carried no result.";
  return "The receiver answered PMTK" + acknowledgement.command + ": " + acknowledgement.Meaning() +
         ".";
}

}  // namespace

void ReplyView::Show(const decode::Reply& reply) {
  std::visit([this](const auto& report) { Show(report); }, reply);
}

void ReplyView::Show(const decode::Acknowledgement& acknowledgement) {
  ui::Message box;
  box.ofLink = true;
  if (acknowledgement.Succeeded()) {
    box.text = "Set Successful!";
    box.title = "Send ok";
  } else {
    box.text = "Set Failed!";
    box.title = "Error";
    box.detail = RefusalDetail(acknowledgement);
  }
  // Shown without waiting: the receive path goes on while the box is open.
  ui_.QueueMessage(box);
}

void ReplyView::Show(const decode::FixRate& fixRate) {
  // An interval the box has no entry for (10 Hz) leaves it as it was.
  if (fixRate.entry >= 0) ui_.SetSelectedIndex(Control::FixRateBox, fixRate.entry);
}

void ReplyView::Show(const decode::DgpsMode& mode) {
  // RTCM has no button of its own: the buttons stay as they were.
  if (mode.mode == 0) ui_.SetChecked(Control::DgpsStatusOff, true);
  if (mode.mode == 2) ui_.SetChecked(Control::DgpsStatusOn, true);
}

void ReplyView::Show(const decode::OutputRates& outputs) {
  for (std::size_t i = 0; i < protocol::kNmeaOutputs.size(); ++i) {
    const auto& output = ui::kOutputControls[i];
    const auto rate = outputs.rates[i];
    ui_.SetChecked(output.indicator, rate != 0);
    // A rate the box has no entry for leaves it with none selected.
    const bool listed = rate >= 0 && rate <= protocol::kHighestRate;
    ui_.SetSelectedIndex(output.rateBox, listed ? static_cast<int>(rate) : -1);
  }
}

void ReplyView::Show(const decode::FirmwareRelease& release) {
  if (!release.assisted) {
    for (Control c : {Control::QueryEpoButton, Control::UpdateEpoButton, Control::EraseEpoButton})
      ui_.SetEnabled(c, false);
  }
  ui_.SetText(Control::FirmwareLabel, release.text);
}

void ReplyView::Show(const decode::EpoStatus& status) {
  epo_.ShowEpoStatus(status);
}

}  // namespace quelmar::view
