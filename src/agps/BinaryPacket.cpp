#include "agps/BinaryPacket.h"

#include <algorithm>

namespace quelmar::agps {
namespace {

void PutU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

// Writes the preamble, length and command at the front, the checksum and line end at the back.
void Frame(std::span<std::uint8_t> frame, std::uint16_t command) {
  frame[0] = 0x04;
  frame[1] = 0x24;
  PutU16(&frame[2], static_cast<std::uint16_t>(frame.size()));
  PutU16(&frame[4], command);
}

void Seal(std::span<std::uint8_t> frame) {
  frame[frame.size() - 3] = BinaryChecksum(frame);
  frame[frame.size() - 2] = 0x0D;
  frame[frame.size() - 1] = 0x0A;
}

}  // namespace

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint8_t BinaryChecksum(std::span<const std::uint8_t> frame) {
  std::uint8_t sum = 0;
  for (std::size_t i = 2; i + 3 < frame.size(); ++i) sum ^= frame[i];
  return sum;
}

bool BinaryChecksumOk(std::span<const std::uint8_t> frame) {
  return frame.size() >= kFrameOverhead && BinaryChecksum(frame) == frame[frame.size() - 3];
}

std::vector<std::uint8_t> BuildBinaryPacket(std::uint16_t command,
                                            std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> frame(payload.size() + kFrameOverhead);
  Frame(frame, command);
  std::copy(payload.begin(), payload.end(), frame.begin() + 6);
  Seal(frame);
  return frame;
}

EpoPacket BuildEpoPacket(std::uint16_t sequence, const EpoBlock& first, const EpoBlock& second,
                         const EpoBlock& third) {
  EpoPacket packet{};
  Frame(packet, kCommandEpoData);
  PutU16(&packet[6], sequence);
  std::copy(first.begin(), first.end(), packet.begin() + 8);
  std::copy(second.begin(), second.end(), packet.begin() + 68);
  std::copy(third.begin(), third.end(), packet.begin() + 128);
  Seal(packet);
  return packet;
}

NmeaReturnPacket BuildNmeaReturnPacket(std::int64_t baud) {
  constexpr std::int64_t kKnownRates[] = {4800, 9600, 14400, 19200, 38400, 57600, 115200};
  const bool known =
      std::find(std::begin(kKnownRates), std::end(kKnownRates), baud) != std::end(kKnownRates);
  const auto field = known ? static_cast<std::uint32_t>(baud) : 0u;
  NmeaReturnPacket packet{};
  Frame(packet, kCommandSetOutput);
  packet[6] = 0;  // output format: NMEA
  for (int i = 0; i < 4; ++i) packet[7 + i] = static_cast<std::uint8_t>(field >> (8 * i));
  Seal(packet);
  return packet;
}

std::optional<BinaryFrame> ParseBinaryFrame(std::span<const std::uint8_t> frame) {
  if (frame.size() < kFrameOverhead || frame[0] != 0x04 || frame[1] != 0x24) return std::nullopt;
  if (ReadU16(frame, 2) != frame.size()) return std::nullopt;
  if (frame[frame.size() - 2] != 0x0D || frame[frame.size() - 1] != 0x0A) return std::nullopt;
  if (!BinaryChecksumOk(frame)) return std::nullopt;
  return BinaryFrame{ReadU16(frame, 4), {frame.begin() + 6, frame.end() - 3}};
}

}  // namespace quelmar::agps
