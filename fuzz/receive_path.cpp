// Arbitrary bytes from the receiver, cut into reads of varying size, through the framer and the
// whole dispatch path: checksum, split, decoders, refresh and the satellite redraw.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FakeUi.h"
#include "decode/Dispatcher.h"
#include "link/SentenceFramer.h"

using namespace quelmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing::FakeUi ui;
  decode::ReceiverState state;
  decode::NmeaLog log;
  decode::SentenceDispatcher dispatcher(ui, state, log,
                                        decode::HostSettings{std::chrono::hours(8)});
  dispatcher.SetReplyDecoder([](const decode::FieldTable& f) {
    for (std::size_t slot = 0; slot < decode::FieldTable::kSlots + 2; ++slot) (void)f[slot];
  });
  link::SentenceFramer framer;
  std::string_view stream(reinterpret_cast<const char*>(data), size);
  // The first byte of each read sets the length of the read that follows it.
  while (!stream.empty()) {
    const std::size_t length = 1 + static_cast<unsigned char>(stream[0]) * 41;
    stream.remove_prefix(1);
    const std::string_view chunk = stream.substr(0, length);
    stream.remove_prefix(chunk.size());
    framer.Feed(chunk, [&](std::string_view sentence) {
      dispatcher.DispatchSentence(sentence);
      return true;
    });
  }
  return 0;
}
