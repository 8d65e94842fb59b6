#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quelmar::agps {

// The receiver's binary protocol frame, both directions, little-endian:
// 0x04 0x24, total length (16 bits), command (16 bits), payload, XOR of the bytes from the length
// to the last payload byte, 0x0D 0x0A.
inline constexpr std::size_t kFrameOverhead = 9;
inline constexpr std::uint16_t kCommandAck = 1;     // acknowledgement of a binary command
inline constexpr std::uint16_t kCommandEpoAck = 2;  // acknowledgement of an EPO data packet
inline constexpr std::uint16_t kCommandSetOutput = 253;
inline constexpr std::uint16_t kCommandEpoData = 722;
inline constexpr std::uint16_t kClosingSequence = 0xFFFF;
inline constexpr std::size_t kEpoRecordSize = 60;
inline constexpr std::size_t kEpoPacketSize = 191;
inline constexpr std::size_t kNmeaReturnPacketSize = 14;

using EpoBlock = std::array<std::uint8_t, kEpoRecordSize>;
using EpoPacket = std::array<std::uint8_t, kEpoPacketSize>;
using NmeaReturnPacket = std::array<std::uint8_t, kNmeaReturnPacketSize>;

// XOR over a frame's bytes from offset 2 to the one before the checksum.
std::uint8_t BinaryChecksum(std::span<const std::uint8_t> frame);
// The check of a received frame's checksum, the byte before its line end.
bool BinaryChecksumOk(std::span<const std::uint8_t> frame);

std::vector<std::uint8_t> BuildBinaryPacket(std::uint16_t command,
                                            std::span<const std::uint8_t> payload);

// Command 722: the sequence number and three 60-byte records.
EpoPacket BuildEpoPacket(std::uint16_t sequence, const EpoBlock& first, const EpoBlock& second,
                         const EpoBlock& third);

// Command 253: back to NMEA output at `baud` when it is one the receiver knows (4800, 9600,
// 14400, 19200, 38400, 57600, 115200), otherwise with a baud field of 0.
NmeaReturnPacket BuildNmeaReturnPacket(std::int64_t baud);

// A received frame taken apart; nothing when it is not a whole, well-formed frame.
struct BinaryFrame {
  std::uint16_t command;
  std::vector<std::uint8_t> payload;
};
std::optional<BinaryFrame> ParseBinaryFrame(std::span<const std::uint8_t> frame);

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at);

}  // namespace quelmar::agps
