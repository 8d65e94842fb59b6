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
  SplitFields(SentenceBuf, FieldTable_);
  Decode();
  RefreshDisplay(SentenceBuf);
}

void SentenceDispatcher::Decode() {
  const std::string_view address = FieldTable_[0];
  Display_SatInfo_st& info = state_.SatInfo;
  // The talker (positions 1 and 2) is not looked at; the first matching row wins.
  if (At(address, 3, "GGA")) {
    DecodeGGA(FieldTable_, info, ui_);
  } else if (At(address, 3, "GLL")) {
    DecodeGLL(FieldTable_, info);
  } else if (At(address, 3, "GSA")) {
    DecodeGSA(FieldTable_, info);
  } else if (At(address, 3, "GSV")) {
    DecodeGSV(FieldTable_, state_);
  } else if (At(address, 3, "RMC")) {
    DecodeRMC(FieldTable_, info, host_);
  } else if (At(address, 3, "VTG")) {
    DecodeVTG(FieldTable_, info);
  } else if (At(address, 3, "ZDA")) {
    // recognised, nothing to decode
  } else if (At(address, 2, "MTK")) {
    if (decodeReply_) decodeReply_(FieldTable_);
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

  const Display_SatInfo_st& info = state_.SatInfo;
  ui_.SetText(Control::DateBox, info.DateText);
  ui_.SetText(Control::TimeBox, info.TimeText);
  ui_.SetText(Control::FixModeBox, info.ModeText);
  ui_.SetText(Control::LatitudeBox, info.LatText);
  ui_.SetText(Control::LongitudeBox, info.LonText);
  ui_.SetText(Control::SpeedBox, info.SpeedText);
  ui_.SetText(Control::PdopBox, info.PdopText);
  ui_.SetText(Control::AltitudeBox, info.HeightText);

  if (state_.SatTableComplete) RedrawSatellites(state_, ui_);
}

}  // namespace quelmar::decode
