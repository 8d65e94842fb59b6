#include "view/ReplyView.h"

#include <string>

#include "protocol/NmeaOutputs.h"
#include "text/NumberText.h"

namespace quelmar::view {

using ui::Control;

namespace {

std::string FlagMeaning(std::string_view flag) {
  if (flag.empty()) return "no result given";
  switch (text::LeadingInteger(flag)) {
    case 0:
      return "invalid command";
    case 1:
      return "command not supported";
    case 2:
      return "valid command, but it failed";
    default:
      return "result " + std::string(flag);
  }
}

}  // namespace

void ReplyView::Show(const decode::Reply& reply) {
  std::visit([this](const auto& report) { Show(report); }, reply);
}

void ReplyView::Show(const decode::Acknowledgement& acknowledgement) {
  ui::Message box;
  box.ownerless = true;
  if (acknowledgement.Succeeded()) {
    box.text = "Set Successful!";
    box.title = "Send ok";
  } else {
    box.text = "Set Failed!";
    box.title = "Error";
    box.detail = "The receiver answered PMTK" + acknowledgement.command + ": " +
                 FlagMeaning(acknowledgement.flag) + ".";
  }
  ui_.ShowMessage(box);
}

void ReplyView::Show(const decode::FixRate& fixRate) {
  ui_.SetSelectedIndex(Control::FixRateBox, fixRate.entry);
}

void ReplyView::Show(const decode::DgpsMode& mode) {
  ui_.SetChecked(mode.sbas ? Control::DgpsStatusOn : Control::DgpsStatusOff, true);
}

void ReplyView::Show(const decode::OutputRates& outputs) {
  for (std::size_t i = 0; i < protocol::kNmeaOutputs.size(); ++i) {
    const auto& output = protocol::kNmeaOutputs[i];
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
