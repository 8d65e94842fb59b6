#include "BinaryFrame.h"

namespace quelmar::receiver {
namespace {

// Over the length, command and payload: everything between the preamble and the checksum.
std::uint8_t XorOf(std::span<const std::uint8_t> covered) {
  std::uint8_t sum = 0;
  for (const std::uint8_t b : covered) sum = static_cast<std::uint8_t>(sum ^ b);
  return sum;
}

void AppendLittle16(std::vector<std::uint8_t>& bytes, std::size_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value % 256));
  bytes.push_back(static_cast<std::uint8_t>(value / 256 % 256));
}

}  // namespace

std::uint16_t Little16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] + 256 * bytes[at + 1]);
}

std::string MakePacket(std::uint16_t command, std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> bytes{0x04, 0x24};
  AppendLittle16(bytes, payload.size() + kPacketOverhead);
  AppendLittle16(bytes, command);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  bytes.push_back(XorOf(std::span(bytes).subspan(2)));
  bytes.push_back(0x0D);
  bytes.push_back(0x0A);
  return {bytes.begin(), bytes.end()};
}

std::optional<Packet> ReadPacket(std::span<const std::uint8_t> bytes) {
  const std::size_t n = bytes.size();
  if (n < kPacketOverhead || bytes[0] != 0x04 || bytes[1] != 0x24) return std::nullopt;
  if (Little16(bytes, 2) != n || bytes[n - 2] != 0x0D || bytes[n - 1] != 0x0A) return std::nullopt;
  if (XorOf(bytes.subspan(2, n - 5)) != bytes[n - 3]) return std::nullopt;
  return Packet{Little16(bytes, 4), {bytes.begin() + 6, bytes.end() - 3}};
}

}  // namespace quelmar::receiver
