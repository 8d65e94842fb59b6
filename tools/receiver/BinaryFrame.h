#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quelmar::receiver {

// The receiver's own side of the MTK binary packet, kept apart from the program's so a mistake
// in one cannot hide in the other. All numbers little-endian:
//   0x04 0x24 | total length, 2 bytes | command, 2 bytes | payload | XOR of the bytes from the
//   length to the payload's end | 0x0D 0x0A
inline constexpr std::size_t kPacketOverhead = 9;  // preamble, length, command, checksum, end

inline constexpr std::uint16_t kCommandAck = 1;        // acknowledges a binary command
inline constexpr std::uint16_t kCommandEpoAck = 2;     // acknowledges an EPO data packet
inline constexpr std::uint16_t kCommandFixReport = 3;  // the receiver's own fix report
inline constexpr std::uint16_t kCommandSetOutput = 253;
inline constexpr std::uint16_t kCommandEpoData = 722;

// An EPO data packet: a sequence number and three 60-byte records; the closing packet carries
// sequence 0xFFFF.
inline constexpr std::size_t kEpoRecordBytes = 60;
inline constexpr std::size_t kRecordsPerPacket = 3;
inline constexpr std::size_t kEpoDataPacketBytes = kPacketOverhead + 2 + 3 * kEpoRecordBytes;
inline constexpr std::uint16_t kClosingSequence = 0xFFFF;

using EpoRecord = std::array<std::uint8_t, kEpoRecordBytes>;

std::uint16_t Little16(std::span<const std::uint8_t> bytes, std::size_t at);

// The packet as bytes for the line.
std::string MakePacket(std::uint16_t command, std::span<const std::uint8_t> payload);

struct Packet {
  std::uint16_t command;
  std::vector<std::uint8_t> payload;
};
// `bytes` as one whole packet: preamble, a length equal to its size, the line end and a
// checksum that matches; nothing otherwise.
std::optional<Packet> ReadPacket(std::span<const std::uint8_t> bytes);

}  // namespace quelmar::receiver
