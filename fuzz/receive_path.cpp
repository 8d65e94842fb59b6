// Arbitrary bytes from the receiver, cut into reads of varying size, through the framer and the
// program's whole dispatch path: checksum, split, the decoders, the reply decoder and the EPO
// status display behind it, the refresh of the window with its satellite redraw.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FakeUi.h"
#include "link/SentenceFramer.h"
#include "session/Program.h"

using namespace quelmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing::FakeUi ui;
  session::Platform platform;
  platform.host.standardOffset = std::chrono::hours(8);
  platform.clock = [] { return agps::LocalTime{2015, 4, 14, 4, 26, 40, 0}; };  // the same each run
  session::Program program(ui, platform);
  link::SentenceFramer framer;
  std::string_view stream(reinterpret_cast<const char*>(data), size);
  // The first byte of each read sets the length of the read that follows it.
  while (!stream.empty()) {
    const std::size_t length = 1 + static_cast<unsigned char>(stream[0]) * 41;
    stream.remove_prefix(1);
    const std::string_view chunk = stream.substr(0, length);
    stream.remove_prefix(chunk.size());
    framer.Feed(chunk, [&](std::string_view sentence) {
      program.DispatchSentence(sentence);
      return true;
    });
  }
  return 0;
}
