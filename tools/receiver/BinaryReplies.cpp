#include "BinaryReplies.h"

#include <array>
#include <span>

#include "BinaryFrame.h"

namespace quelmar::receiver {
namespace {

std::array<std::uint8_t, 3> NumberAndResult(std::uint16_t number, std::uint8_t result) {
  return {static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>(number >> 8), result};
}

}  // namespace

std::string CommandAcknowledgement(std::uint16_t command, std::uint8_t result) {
  return MakePacket(kCommandAck, NumberAndResult(command, result));
}

std::string EpoAcknowledgement(std::uint16_t sequence, std::uint8_t result) {
  return MakePacket(kCommandEpoAck, NumberAndResult(sequence, result));
}

std::string FixReport(FixMode mode, int satellitesUsed) {
  const std::array<std::uint8_t, 2> payload{static_cast<std::uint8_t>(static_cast<int>(mode) + 1),
                                            static_cast<std::uint8_t>(satellitesUsed)};
  return MakePacket(kCommandFixReport, payload);
}

}  // namespace quelmar::receiver
