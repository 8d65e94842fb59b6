#include "view/LinkView.h"

#include <charconv>
#include <initializer_list>
#include <string>

namespace quelmar::view {

using ui::Control;

namespace {

constexpr std::string_view kLikelyReceiverMark = "likely GPS";

}  // namespace

void LinkView::EnableCommands(bool enabled) {
  ui_.SetEnabled(Control::PortBox, !enabled);
  ui_.SetEnabled(Control::BaudBox, !enabled);
  // The log's Stop button is not a command: On leaves it to the log state, Off disables it with
  // the rest.
  for (const ui::ControlInfo& info : ui::kControls)
    if (info.use == ui::ControlUse::Command) ui_.SetEnabled(info.control, enabled);
  // The Start button is a command, and ShowLinkOff disables Stop after this.
  logShown_.reset();
}

void LinkView::ShowLinkOn() {
  ui_.SetText(Control::LinkButton, "Off");
  ui_.SetEnabled(Control::LinkButton, true);
  EnableCommands(true);
  linkOn_ = true;
  ShowRateOffer();
}

void LinkView::ShowSearchingBaud() {
  for (Control c : {Control::PortBox, Control::BaudBox}) ui_.SetEnabled(c, false);
}

void LinkView::ShowSearchingAt(std::int64_t baud) {
  searchingAt_ = baud;
  ShowLoadPercent(NoEstimateText(), ui::kBlack);
  ui_.SetToolTip(Control::LoadPercent, SearchText());
}

void LinkView::ShowSearchFailed() {
  for (Control c : {Control::PortBox, Control::BaudBox}) ui_.SetEnabled(c, true);
  searchingAt_.reset();
  ShowLoadPercent(NoEstimateText(), ui::kBlack);
}

void LinkView::ShowFoundBaud(std::int64_t baud) {
  searchingAt_.reset();
  // "--" until the next estimate.
  ShowLoadPercent(NoEstimateText(), ui::kBlack);
  ui_.SetText(Control::BaudBox, std::to_string(baud));
}

std::string LinkView::NoEstimateText() const {
  return searchingAt_ ? std::to_string(*searchingAt_) + "..." : "--";
}

std::string LinkView::SearchText() const {
  return "Searching " + std::to_string(*searchingAt_) + "...";
}

void LinkView::ShowLinkOff() {
  ui_.SetText(Control::LinkButton, "On");
  EnableCommands(false);
  ui_.SetEnabled(Control::StopLogButton, false);
  linkOn_ = false;
  ShowRateOffer();
}

void LinkView::ShowLogState(bool logging) {
  // Every sentence asks; only this view sets the two buttons, so the window already shows the
  // state last set here.
  if (logShown_ == logging) return;
  logShown_ = logging;
  ui_.SetEnabled(Control::StartLogButton, !logging);
  ui_.SetEnabled(Control::StopLogButton, logging);
}

void LinkView::ShowPortEntries(const std::vector<link::PortCatalogue::Entry>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const link::PortCatalogue::Entry& entry = entries[i];
    const int index = static_cast<int>(i);
    const bool likely = link::IsGnssAdapterVendor(entry.vendorId);
    if (entry.device.empty()) {
      ui_.SetItemToolTip(Control::PortBox, index, "no device");
      ui_.SetItemDetail(Control::PortBox, index, "", false);
      continue;
    }
    std::string tip = entry.device.string();
    std::string detail = entry.device.string();
    if (!entry.present) {
      tip += " (not present)";
      detail += "  not present";
    }
    if (!entry.product.empty()) {
      tip += " (" + entry.product + ")";
      detail += "  " + entry.product;
    }
    if (likely) {
      tip += " (likely a GPS receiver)";
      detail += "  " + std::string(kLikelyReceiverMark);
    }
    ui_.SetItemToolTip(Control::PortBox, index, tip);
    ui_.SetItemDetail(Control::PortBox, index, detail, likely && entry.present);
  }
}

void LinkView::ShowLinkLoad(const command::LinkLoad& load) {
  ui_.SetText(Control::LoadFixRate, std::to_string(load.fixRateHz));
  offered_ = load.lowestFitting == load.baud ? std::nullopt : load.lowestFitting;
  ShowRateOffer();
  if (load.baudToBeFound)
    return ShowNoEstimate("Auto: no estimate until the search has found the receiver's rate.");
  if (!load.percent) return ShowNoEstimate(command::NoEstimateReason(load.baud));
  ui_.SetToolTip(Control::LoadPercent, "");
  // "%.1f" as the C locale writes it: the window runs in the user's locale, whose decimal
  // separator may be a comma.
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(*load.percent),
                                 std::chars_format::fixed, 1)
                       .ptr;
  ShowLoadPercent(std::string_view(text, static_cast<std::size_t>(end - text)),
                  *load.percent > 100.0f ? ui::kRed : ui::kBlack);
}

void LinkView::ShowRateOffer() {
  const std::string text =
      offered_ ? "Set the receiver to " + std::to_string(*offered_) + " baud" : std::string();
  ui_.SetContextAction(Control::LoadPercent, text, linkOn_);
}

void LinkView::ShowNoEstimate(std::string_view reason) {
  ShowLoadPercent(NoEstimateText(), ui::kBlack);
  if (searchingAt_)
    ui_.SetToolTip(Control::LoadPercent, SearchText());
  else
    ui_.SetToolTip(Control::LoadPercent, reason);
}

void LinkView::ShowLoadPercent(std::string_view text, ui::Colour colour) {
  ui_.SetText(Control::LoadPercent, text);
  ui_.SetFontColour(Control::LoadPercent, colour);
  ui_.SetFontColour(Control::LoadPercentUnit, colour);
  // A rate is no percentage.
  ui_.SetVisible(Control::LoadPercentUnit, !searchingAt_);
}

}  // namespace quelmar::view
