#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar::testing {

// MTK binary packets as the tests write them, apart from the program's builder and the virtual
// receiver's: 0x04 0x24, length and command little-endian, payload, XOR of the bytes between the
// preamble and the checksum, 0x0D 0x0A. BinaryPacketTest holds this to bytes worked out by hand.
using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kCommandAck = 1;     // acknowledges a binary command
inline constexpr std::uint16_t kCommandEpoAck = 2;  // acknowledges an EPO data packet

inline Bytes Packet(std::uint16_t command, const Bytes& payload) {
  const std::size_t length = payload.size() + 9;
  Bytes packet(length);
  packet[0] = 0x04;
  packet[1] = 0x24;
  packet[2] = static_cast<std::uint8_t>(length & 0xFF);
  packet[3] = static_cast<std::uint8_t>(length >> 8);
  packet[4] = static_cast<std::uint8_t>(command & 0xFF);
  packet[5] = static_cast<std::uint8_t>(command >> 8);
  std::copy(payload.begin(), payload.end(), packet.begin() + 6);
  std::uint8_t sum = 0;
  for (std::size_t i = 2; i < length - 3; ++i) sum ^= packet[i];
  packet[length - 3] = sum;
  packet[length - 2] = 0x0D;
  packet[length - 1] = 0x0A;
  return packet;
}

// Command 2: the receiver's acknowledgement of EPO data packet `sequence` (result 1 accepted).
inline Bytes EpoAcknowledgement(std::uint16_t sequence, std::uint8_t result) {
  return Packet(kCommandEpoAck, {static_cast<std::uint8_t>(sequence & 0xFF),
                                 static_cast<std::uint8_t>(sequence >> 8), result});
}

// Command 722: sequence number, then 180 bytes of records (`records` padded with zeros).
inline Bytes EpoDataPacket(std::uint16_t sequence, std::string_view records) {
  Bytes payload(2 + 180, 0);
  payload[0] = static_cast<std::uint8_t>(sequence & 0xFF);
  payload[1] = static_cast<std::uint8_t>(sequence >> 8);
  std::copy_n(records.begin(), std::min<std::size_t>(records.size(), 180), payload.begin() + 2);
  return Packet(722, payload);
}

// Command 253 back to NMEA: format 0 and the baud field.
inline Bytes NmeaReturnPacket(std::uint32_t baudField) {
  Bytes payload{0};
  for (int shift = 0; shift < 32; shift += 8)
    payload.push_back(static_cast<std::uint8_t>(baudField >> shift));
  return Packet(253, payload);
}

inline std::string AsText(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

}  // namespace quelmar::testing
