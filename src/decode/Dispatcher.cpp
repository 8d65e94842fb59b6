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
    ui_.SetChecked(ui::Control::CheckBox9, true);
  }
}

void SentenceDispatcher::RefreshDisplay(std::string_view SentenceBuf) {
  using ui::Control;
  if (ui_.MemoLineCount(Control::Memo1) > kMemoMaxLines ||
      ui_.MemoLength(Control::Memo1) > kMemoMaxLength) {
    ui_.SetText(Control::Memo1, "");
  }
  ui_.MemoInsertAtCaret(Control::Memo1, SentenceBuf);

  const bool logging = log_.LogActive();
  if (logging) log_.Write(SentenceBuf);
  ui_.SetEnabled(Control::StartLog, !logging);
  ui_.SetEnabled(Control::StopLog, logging);

  const Display_SatInfo_st& info = state_.SatInfo;
  ui_.SetText(Control::EdDate, info.DateText);
  ui_.SetText(Control::EdTime, info.TimeText);
  ui_.SetText(Control::EdMode, info.ModeText);
  ui_.SetText(Control::EdLat, info.LatText);
  ui_.SetText(Control::EdLon, info.LonText);
  ui_.SetText(Control::EdSpeed, info.SpeedText);
  ui_.SetText(Control::EdPDOP, info.PdopText);
  ui_.SetText(Control::EdHeight, info.HeightText);

  if (state_.SatTableComplete) RedrawSatellites(state_, ui_);
}

}  // namespace quelmar::decode
