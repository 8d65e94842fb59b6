#include "decode/Dispatcher.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "decode/Checksum.h"
#include "decode/PositionDecoders.h"
#include "decode/SatelliteDecoders.h"

namespace quelmar::decode {
namespace {

struct DispatchRow {
  std::size_t position;  // of the text in the address, counting from 1
  std::string_view text;
  SentenceKind kind;
};

constexpr DispatchRow kDispatchTable[] = {
    {3, "GGA", SentenceKind::GGA},        {3, "GLL", SentenceKind::GLL},
    {3, "GSA", SentenceKind::GSA},        {3, "GSV", SentenceKind::GSV},
    {3, "RMC", SentenceKind::RMC},        {3, "VTG", SentenceKind::VTG},
    {3, "ZDA", SentenceKind::ZDA},        {2, "MTK", SentenceKind::ReceiverReply},
    {2, "ZRK", SentenceKind::MakerReply}, {5, "CHN", SentenceKind::Channels},
};
static_assert(std::ranges::all_of(kDispatchTable,
                                  [](const DispatchRow& row) { return row.text.size() == 3; }));

// A position past the end of the address matches nothing. The three bytes are compared in place:
// every sentence tries up to ten rows, and a library compare for each row was a fifth of dispatch.
bool At(std::string_view address, std::size_t position, std::string_view text) {
  const std::size_t from = position - 1;
  return address.size() >= from + 3 && address[from] == text[0] && address[from + 1] == text[1] &&
         address[from + 2] == text[2];
}

// The rows tried one after the other in one unrolled test each, with the row's position and
// letters as constants: the loop over the table read them from it for every row.
template <std::size_t... Row>
SentenceKind FirstMatchingRow(std::string_view address, std::index_sequence<Row...>) {
  SentenceKind kind = SentenceKind::Other;
  (void)((At(address, kDispatchTable[Row].position, kDispatchTable[Row].text) &&
          (kind = kDispatchTable[Row].kind, true)) ||
         ...);
  return kind;
}

}  // namespace

SentenceKind KindOf(std::string_view address) {
  return FirstMatchingRow(address, std::make_index_sequence<std::size(kDispatchTable)>());
}

SentenceDispatcher::SentenceDispatcher(ReceiverState& state, HostSettings host)
    : state_(state), host_(host) {}

std::optional<Changes> SentenceDispatcher::Dispatch(std::string_view sentence) {
  // The checksum reads the table's copy, whose zeros after it spare its scan a test for the end.
  if (!SentenceChecksumOk(fields_.Load(sentence))) return std::nullopt;
  fields_.SplitLoaded();
  return Decode();
}

Changes SentenceDispatcher::Decode() {
  DisplayTexts& texts = state_.texts;
  Changes changes(KindOf(fields_[0]));
  switch (changes.kind) {
    case SentenceKind::GGA:
      DecodeGGA(fields_, texts);
      state_.used.PositionReported();
      changes.sbas = true;
      break;
    case SentenceKind::GLL:
      DecodeGLL(fields_, texts);
      state_.used.PositionReported();
      break;
    case SentenceKind::GSA:
      DecodeGSA(fields_, texts, state_.used);
      break;
    case SentenceKind::GSV:
      changes.sky = DecodeGSV(fields_, state_.sky, host_.monotonic);
      break;
    case SentenceKind::RMC:
      DecodeRMC(fields_, texts, host_);
      state_.used.PositionReported();
      break;
    case SentenceKind::VTG:
      DecodeVTG(fields_, texts);
      state_.used.PositionReported();
      break;
    case SentenceKind::ReceiverReply:
      changes.reply = DecodeReply(fields_);
      break;
    case SentenceKind::Channels:
      changes.channelsOutput = true;
      break;
    case SentenceKind::ZDA:
    case SentenceKind::MakerReply:
    case SentenceKind::Other:
      break;
  }
  return changes;
}

}  // namespace quelmar::decode
