#pragma once

#include <functional>
#include <string_view>

#include "decode/FieldTable.h"
#include "decode/HostSettings.h"
#include "decode/NmeaLog.h"
#include "decode/ReceiverState.h"
#include "ui/Ui.h"

namespace quelmar::decode {

// The one entry point of every received sentence: checksum test, split, decoding by type, and
// the refresh of the window. Runs on the user-interface thread.
class SentenceDispatcher {
 public:
  using ReplyDecoder = std::function<void(const FieldTable&)>;

  SentenceDispatcher(ui::Ui& ui, ReceiverState& state, NmeaLog& log, HostSettings host);

  // Receives every PMTK sentence ("MTK" at the address's positions 2 to 4).
  void SetReplyDecoder(ReplyDecoder decodeReply) { decodeReply_ = std::move(decodeReply); }

  // `SentenceBuf`: the sentence from its "$" up to the next "$"; its size is SentenceLen.
  void DispatchSentence(std::string_view SentenceBuf);

  const FieldTable& Fields() const { return fields_; }

 private:
  void Decode();
  void RefreshDisplay(std::string_view SentenceBuf);

  ui::Ui& ui_;
  ReceiverState& state_;
  NmeaLog& log_;
  HostSettings host_;
  ReplyDecoder decodeReply_;
  FieldTable fields_;
};

}  // namespace quelmar::decode
