// What a host sends to the virtual receiver: the bytes through its command assembler and
// checksum test into its PMTK interpreter; each line again framed with its right checksum, so
// the interpreter also sees every command the test would pass; and all of it to its binary side,
// as after a switch to the binary protocol.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "BinaryFrame.h"
#include "BinarySession.h"
#include "CommandAssembler.h"
#include "CommandInterpreter.h"
#include "NmeaFrame.h"

using namespace quelmar::receiver;

namespace {

constexpr std::int64_t kGpsHour = 1850 * 168;  // a week of 2015
constexpr unsigned kLineRate = 115200;

void Interpret(CommandInterpreter& interpreter, EpoStore& epo, std::string_view sentence) {
  const CommandOutcome outcome = interpreter.Interpret(sentence, kGpsHour, kLineRate);
  for (const std::string& reply : outcome.replies) {
    std::string_view framed = reply;
    framed.remove_suffix(2);  // its CR LF
    if (!reply.ends_with("\r\n") || !ChecksumMatches(framed)) std::abort();
  }
  if (std::holds_alternative<EraseEpoAction>(outcome.action)) epo.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ReceiverOptions options;
  ReceiverSettings settings;
  EpoStore epo;
  CommandInterpreter interpreter(settings, epo, options);

  CommandAssembler assembler;
  for (const char byte : input) {
    if (auto sentence = assembler.Push(byte); sentence && ChecksumMatches(*sentence))
      Interpret(interpreter, epo, *sentence);
  }
  for (std::string_view rest = input; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    std::string sentence = FrameSentence(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    sentence.resize(sentence.size() - 2);
    if (ChecksumMatches(sentence)) Interpret(interpreter, epo, sentence);  // no "*" in the line
  }

  BinarySession binary(options.faults);
  binary.Begin();
  const BinarySession::Result result = binary.Feed(input);
  for (const std::string& packet : result.packets) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size());
    if (!ReadPacket(bytes)) std::abort();  // what the receiver sends is always a whole packet
  }
  return 0;
}
