#include "view/StatusView.h"

#include "ui/OutputControls.h"

namespace quelmar::view {

using ui::Control;

namespace {
constexpr int kEchoMaxLines = 50;
constexpr int kEchoMaxLength = 5000;
}  // namespace

void StatusView::ClearEcho() {
  ui_.SetText(Control::SentenceEcho, "");
}

void StatusView::Echo(std::string_view sentence) {
  if (ui_.MemoLineCount(Control::SentenceEcho) > kEchoMaxLines ||
      ui_.MemoLength(Control::SentenceEcho) > kEchoMaxLength) {
    ClearEcho();
  }
  ui_.MemoInsertAtCaret(Control::SentenceEcho, sentence);
}

void StatusView::ShowTexts(const decode::DisplayTexts& texts) {
  ui_.SetText(Control::DateBox, texts.date);
  ui_.SetText(Control::TimeBox, texts.time);
  ui_.SetText(Control::FixModeBox, texts.fixMode);
  ui_.SetText(Control::LatitudeBox, texts.latitude);
  ui_.SetText(Control::LongitudeBox, texts.longitude);
  ui_.SetText(Control::SpeedBox, texts.speed);
  ui_.SetText(Control::PdopBox, texts.pdop);
  ui_.SetText(Control::AltitudeBox, texts.altitude);
}

void StatusView::ShowSbas(std::string_view sbas) {
  ui_.SetText(Control::SbasBox, sbas);
}

void StatusView::ShowChannelsOutput() {
  ui_.SetChecked(Control::MchnIndicator, true);
}

void StatusView::ShowFixTime(std::string_view seconds) {
  ui_.SetText(Control::FixTimeBox, seconds);
}

void StatusView::ResetStatusView() {
  ShowFixTime("0");
  ClearEcho();
  ui_.SetText(Control::PdopBox, "");
  for (Control c : {Control::AltitudeBox, Control::SpeedBox, Control::TimeBox, Control::DateBox}) {
    ui_.SetText(c, "0");
  }
  for (const auto& output : ui::kOutputControls) {
    if (output.indicator != Control::MchnIndicator) ui_.SetChecked(output.indicator, false);
  }
}

}  // namespace quelmar::view
