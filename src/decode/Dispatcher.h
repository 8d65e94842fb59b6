#pragma once

#include <optional>
#include <string_view>

#include "decode/FieldTable.h"
#include "decode/HostSettings.h"
#include "decode/ReceiverState.h"
#include "decode/ReplyDecoder.h"

namespace quelmar::decode {

// What a sentence's address makes of it.
enum class SentenceKind {
  GGA,
  GLL,
  GSA,
  GSV,
  RMC,
  VTG,
  ZDA,            // recognised, nothing to decode
  ReceiverReply,  // PMTK: the receiver's replies
  MakerReply,     // PZRK: the maker's own replies, recognised and left alone
  Channels,       // CHN: the receiver outputs its channel status (MCHN)
  Other,
};

// By the first row of the dispatch table that matches; the talker is not looked at.
SentenceKind KindOf(std::string_view address);

// What one sentence changed beyond the display texts, which are shown after every sentence.
struct Changes {
  // A constructor of its own: the implicit one zero-filled all of the reply's storage, with a
  // string instruction whose start-up cost a fiftieth of every sentence's time.
  explicit Changes(SentenceKind kindOf) : kind(kindOf) {}

  SentenceKind kind;            // what its address made of it
  bool sbas = false;            // a GGA set the SBAS text
  bool channelsOutput = false;  // a CHN sentence came: the receiver outputs MCHN
  bool sky = false;             // a GSV cycle's last message: the sky shown has changed
  std::optional<Reply> reply;   // a PMTK reply that reports something
};

// The one entry point of every received sentence on the decoding side: checksum test, split and
// the decoder of its kind, which fills the receiver state. Knows nothing of the window.
class SentenceDispatcher {
 public:
  SentenceDispatcher(ReceiverState& state, HostSettings host);

  // `sentence`: from its "$" up to the next "$". Nothing when its checksum is wrong: the
  // sentence is then dropped without a trace.
  std::optional<Changes> Dispatch(std::string_view sentence);

  const FieldTable& Fields() const { return fields_; }

 private:
  Changes Decode();

  ReceiverState& state_;
  HostSettings host_;
  FieldTable fields_;
};

}  // namespace quelmar::decode
