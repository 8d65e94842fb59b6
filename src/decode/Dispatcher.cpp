#include "decode/Dispatcher.h"

#include "decode/Checksum.h"
#include "decode/PositionDecoders.h"
#include "decode/SatelliteDecoders.h"

namespace quelmar::decode {
namespace {

constexpr int kMemoMaxLines = 50;
constexpr int kMemoMaxLength = 5000;

// Positions count from 1; a position past the end of the address matches nothing.
bool At(std::string_view address, std::size_t position, std::string_view text) {
  return address.size() >= position - 1 + text.size() &&
         address.substr(position - 1, text.size()) == text;
}

}  // namespace

SentenceDispatcher::SentenceDispatcher(ui::Ui& ui, ReceiverState& state, NmeaLog& log,
                                       HostSettings host)
    : ui_(ui), state_(state), log_(log), host_(host) {}

void SentenceDispatcher::DispatchSentence(std::string_view SentenceBuf) {
  if (!SentenceChecksumOk(SentenceBuf)) return;
  SplitFields(SentenceBuf, fields_);
  Decode();
  RefreshDisplay(SentenceBuf);
}

void SentenceDispatcher::Decode() {
  const std::string_view address = fields_[0];
  DisplayTexts& info = state_.texts;
  // The talker (positions 1 and 2) is not looked at; the first matching row wins.
  if (At(address, 3, "GGA")) {
    DecodeGGA(fields_, info, ui_);
  } else if (At(address, 3, "GLL")) {
    DecodeGLL(fields_, info);
  } else if (At(address, 3, "GSA")) {
    DecodeGSA(fields_, info);
  } else if (At(address, 3, "GSV")) {
    DecodeGSV(fields_, state_);
  } else if (At(address, 3, "RMC")) {
    DecodeRMC(fields_, info, host_);
  } else if (At(address, 3, "VTG")) {
    DecodeVTG(fields_, info);
  } else if (At(address, 3, "ZDA")) {
    // recognised, nothing to decode
  } else if (At(address, 2, "MTK")) {
    if (decodeReply_) decodeReply_(fields_);
  } else if (At(address, 2, "ZRK")) {
    // the maker's own replies: recognised, nothing to decode
  } else if (At(address, 5, "CHN")) {
    ui_.SetChecked(ui::Control::MchnIndicator, true);
  }
}

void SentenceDispatcher::RefreshDisplay(std::string_view SentenceBuf) {
  using ui::Control;
  if (ui_.MemoLineCount(Control::SentenceEcho) > kMemoMaxLines ||
      ui_.MemoLength(Control::SentenceEcho) > kMemoMaxLength) {
    ui_.SetText(Control::SentenceEcho, "");
  }
  ui_.MemoInsertAtCaret(Control::SentenceEcho, SentenceBuf);

  const bool logging = log_.LogActive();
  if (logging) log_.Write(SentenceBuf);
  ui_.SetEnabled(Control::StartLogButton, !logging);
  ui_.SetEnabled(Control::StopLogButton, logging);

  const DisplayTexts& info = state_.texts;
  ui_.SetText(Control::DateBox, info.date);
  ui_.SetText(Control::TimeBox, info.time);
  ui_.SetText(Control::FixModeBox, info.fixMode);
  ui_.SetText(Control::LatitudeBox, info.latitude);
  ui_.SetText(Control::LongitudeBox, info.longitude);
  ui_.SetText(Control::SpeedBox, info.speed);
  ui_.SetText(Control::PdopBox, info.pdop);
  ui_.SetText(Control::AltitudeBox, info.altitude);

  if (state_.satTableComplete) RedrawSatellites(state_, ui_);
}

}  // namespace quelmar::decode
