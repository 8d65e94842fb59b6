#include <gtest/gtest.h>

#include <vector>

#include "Packets.h"
#include "agps/BinaryPacket.h"

namespace quelmar::agps {
namespace {

using testing::Bytes;

Bytes Of(std::span<const std::uint8_t> s) {
  return {s.begin(), s.end()};
}

// 04 24 BF 00 D2 02, the sequence number, 180 zero bytes, 6F 0D 0A: with no record byte set the
// checksum is BF ^ D2 ^ 02 = 6F, and the sequence 0 or FF FF adds nothing to it.
Bytes ZeroRecordsPacket(std::uint8_t sequenceByte) {
  Bytes packet = {0x04, 0x24, 0xBF, 0x00, 0xD2, 0x02, sequenceByte, sequenceByte};
  packet.resize(191, 0);
  packet[188] = 0x6F;
  packet[189] = 0x0D;
  packet[190] = 0x0A;
  return packet;
}

// Six marked bytes, one at each end of the three records, so a record out of place or left out
// of the checksum shows. Checksum by hand: BF ^ 00 ^ D2 ^ 02 (length, command) = 6F; ^ 01 ^ 02
// (sequence 0x0201) = 6C; ^ 01 ^ 80 (first record) = ED; ^ 02 ^ 40 (second) = AF; ^ 04 ^ 20
// (third) = 8B.
Bytes MarkedRecordsPacket() {
  Bytes packet = {0x04, 0x24, 0xBF, 0x00, 0xD2, 0x02, 0x01, 0x02};
  packet.resize(191, 0);
  for (const auto& [at, value] : {std::pair{8, 0x01},
                                  {67, 0x80},
                                  {68, 0x02},
                                  {98, 0x40},
                                  {128, 0x04},
                                  {187, 0x20},
                                  {188, 0x8B},
                                  {189, 0x0D},
                                  {190, 0x0A}})
    packet[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
  return packet;
}

const Bytes kDataPacket0Accepted = {0x04, 0x24, 0x0C, 0x00, 0x02, 0x00,
                                    0x00, 0x00, 0x01, 0x0F, 0x0D, 0x0A};

// Baud field, then the packet: 04 24 0E 00 FD 00, format 0, the field's four bytes, the checksum
// 0E ^ FD = F3 xor the field's bytes, 0D 0A.
const std::pair<std::int64_t, Bytes> kNmeaReturnPackets[] = {
    {9600, {0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00, 0x80, 0x25, 0x00, 0x00, 0x56, 0x0D, 0x0A}},
    {19200, {0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00, 0x00, 0x4B, 0x00, 0x00, 0xB8, 0x0D, 0x0A}},
    {115200, {0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00, 0x00, 0xC2, 0x01, 0x00, 0x30, 0x0D, 0x0A}},
    {0, {0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF3, 0x0D, 0x0A}},
};

TEST(BinaryPacket, EpoPacketOfZeroRecordsAndTheClosingPacket) {
  const EpoBlock zero{};
  EXPECT_EQ(Of(BuildEpoPacket(0, zero, zero, zero)), ZeroRecordsPacket(0x00));
  EXPECT_EQ(Of(BuildEpoPacket(kClosingSequence, zero, zero, zero)), ZeroRecordsPacket(0xFF));
}

TEST(BinaryPacket, RecordsGoInFileOrderAndTheChecksumCoversThem) {
  EpoBlock first{}, second{}, third{};
  first[0] = 0x01;
  first[59] = 0x80;
  second[0] = 0x02;
  second[30] = 0x40;
  third[0] = 0x04;
  third[59] = 0x20;
  const EpoPacket packet = BuildEpoPacket(0x0201, first, second, third);
  EXPECT_EQ(Of(packet), MarkedRecordsPacket());
  EXPECT_TRUE(ParseBinaryFrame(packet));
}

TEST(BinaryPacket, NmeaReturnPackets) {
  for (const auto& [baud, bytes] : kNmeaReturnPackets)
    EXPECT_EQ(Of(BuildNmeaReturnPacket(baud)), bytes) << baud;
  EXPECT_EQ(Of(BuildNmeaReturnPacket(250000)), kNmeaReturnPackets[3].second)
      << "a rate the receiver does not know goes out as 0";
}

TEST(BinaryPacket, ParseRejectsWhatIsNotAWholeFrame) {
  const auto frame = ParseBinaryFrame(kDataPacket0Accepted);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->command, kCommandEpoAck);
  EXPECT_EQ(frame->payload, (Bytes{0x00, 0x00, 0x01}));
  auto broken = kDataPacket0Accepted;
  broken[9] ^= 1;
  EXPECT_FALSE(ParseBinaryFrame(broken)) << "checksum";
  EXPECT_FALSE(ParseBinaryFrame(std::span(kDataPacket0Accepted).first(11))) << "short";
  EXPECT_EQ(Of(BuildBinaryPacket(kCommandEpoAck, Bytes{0x00, 0x00, 0x01})), kDataPacket0Accepted);
}

// The tests' own packet writer, which other tests use to talk to the program, meets the same
// hand-worked bytes.
TEST(BinaryPacket, TheTestsOwnPacketsMatchTheBytesWorkedOutByHand) {
  EXPECT_EQ(testing::EpoAcknowledgement(0, 1), kDataPacket0Accepted);
  EXPECT_EQ(testing::EpoDataPacket(0, ""), ZeroRecordsPacket(0x00));
  EXPECT_EQ(testing::EpoDataPacket(0xFFFF, ""), ZeroRecordsPacket(0xFF));
  std::string records(180, '\0');
  for (const auto& [at, value] :
       {std::pair{0, 0x01}, {59, 0x80}, {60, 0x02}, {90, 0x40}, {120, 0x04}, {179, 0x20}})
    records[static_cast<std::size_t>(at)] = static_cast<char>(value);
  EXPECT_EQ(testing::EpoDataPacket(0x0201, records), MarkedRecordsPacket());
  for (const auto& [baud, bytes] : kNmeaReturnPackets)
    EXPECT_EQ(testing::NmeaReturnPacket(static_cast<std::uint32_t>(baud)), bytes) << baud;
}

}  // namespace
}  // namespace quelmar::agps
