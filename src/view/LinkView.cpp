#include "view/LinkView.h"

#include <charconv>
#include <initializer_list>
#include <string>

namespace quelmar::view {

using ui::Control;

namespace {

// The commands a user may give only while the link is on. The log's Stop button is not among
// them: On leaves it to the log state, Off disables it with the rest.
constexpr std::initializer_list<Control> kLinkCommands = {
    Control::HotRestartButton,    Control::WarmRestartButton,  Control::ColdRestartButton,
    Control::StartLogButton,      Control::QueryOutputButton,  Control::DefaultOutputButton,
    Control::ConfirmOutputButton, Control::QueryDgpsButton,    Control::SetDgpsButton,
    Control::QueryFirmwareButton, Control::QueryFixRateButton, Control::SetFixRateButton,
    Control::QueryEpoButton,      Control::UpdateEpoButton,    Control::EraseEpoButton};

}  // namespace

void LinkView::EnableCommands(bool enabled) {
  ui_.SetEnabled(Control::PortBox, !enabled);
  ui_.SetEnabled(Control::BaudBox, !enabled);
  for (Control c : kLinkCommands) ui_.SetEnabled(c, enabled);
}

void LinkView::ShowLinkOn() {
  ui_.SetText(Control::LinkButton, "Off");
  EnableCommands(true);
}

void LinkView::ShowLinkOff() {
  ui_.SetText(Control::LinkButton, "On");
  EnableCommands(false);
  ui_.SetEnabled(Control::StopLogButton, false);
}

void LinkView::ShowLogState(bool logging) {
  ui_.SetEnabled(Control::StartLogButton, !logging);
  ui_.SetEnabled(Control::StopLogButton, logging);
}

void LinkView::ShowPortTips(const std::vector<std::string>& tips) {
  for (std::size_t i = 0; i < tips.size(); ++i)
    ui_.SetItemToolTip(Control::PortBox, static_cast<int>(i), tips[i]);
}

void LinkView::ShowLinkLoad(const command::LinkLoad& load) {
  ui_.SetText(Control::LoadFixRate, std::to_string(load.fixRateHz));
  if (!load.percent) return;
  // "%.1f" as the C locale writes it: the window runs in the user's locale, whose decimal
  // separator may be a comma.
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(*load.percent),
                                 std::chars_format::fixed, 1)
                       .ptr;
  ui_.SetText(Control::LoadPercent, std::string_view(text, static_cast<std::size_t>(end - text)));
  const ui::Colour colour = *load.percent > 100.0f ? ui::kRed : ui::kBlack;
  ui_.SetFontColour(Control::LoadPercent, colour);
  ui_.SetFontColour(Control::LoadPercentUnit, colour);
}

}  // namespace quelmar::view
