#include <gtest/gtest.h>

#include <vector>

#include "agps/BinaryPacket.h"

namespace quelmar::agps {
namespace {

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> s) {
  return {s.begin(), s.end()};
}

TEST(BinaryPacket, EpoPacketOfZeroRecordsAndTheClosingPacket) {
  const EpoBlock zero{};
  for (const auto& [sequence, head] :
       {std::pair<std::uint16_t, std::vector<std::uint8_t>>{
            0, {0x04, 0x24, 0xBF, 0x00, 0xD2, 0x02, 0x00, 0x00}},
        {kClosingSequence, {0x04, 0x24, 0xBF, 0x00, 0xD2, 0x02, 0xFF, 0xFF}}}) {
    const EpoPacket packet = BuildEpoPacket(sequence, zero, zero, zero);
    std::vector<std::uint8_t> expected = head;
    expected.resize(8 + 180, 0);
    expected.insert(expected.end(), {0x6F, 0x0D, 0x0A});
    EXPECT_EQ(Bytes(packet), expected) << sequence;
  }
}

TEST(BinaryPacket, RecordsGoInFileOrderAndTheChecksumCoversThem) {
  EpoBlock a{}, b{}, c{};
  a.fill(0x11);
  b.fill(0x22);
  c[0] = 0x33;
  const EpoPacket packet = BuildEpoPacket(7, a, b, c);
  EXPECT_EQ(packet[8], 0x11);
  EXPECT_EQ(packet[68], 0x22);
  EXPECT_EQ(packet[128], 0x33);
  EXPECT_EQ(packet[6], 7);
  EXPECT_EQ(packet[188], BinaryChecksum(packet));
  EXPECT_TRUE(ParseBinaryFrame(packet));
}

TEST(BinaryPacket, NmeaReturnPackets) {
  using V = std::vector<std::uint8_t>;
  const std::pair<std::int64_t, V> cases[] = {
      {9600, {0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00, 0x80, 0x25, 0x00, 0x00, 0x56, 0x0D, 0x0A}},
      {19200, {0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00, 0x00, 0x4B, 0x00, 0x00, 0xB8, 0x0D, 0x0A}},
      {115200,
       {0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00, 0x00, 0xC2, 0x01, 0x00, 0x30, 0x0D, 0x0A}},
      {250000,
       {0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF3, 0x0D, 0x0A}},
      {0, {0x04, 0x24, 0x0E, 0x00, 0xFD, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF3, 0x0D, 0x0A}},
  };
  for (const auto& [baud, bytes] : cases)
    EXPECT_EQ(Bytes(BuildNmeaReturnPacket(baud)), bytes) << baud;
}

TEST(BinaryPacket, ParseRejectsWhatIsNotAWholeFrame) {
  const std::vector<std::uint8_t> ack = {0x04, 0x24, 0x0C, 0x00, 0x02, 0x00,
                                         0x00, 0x00, 0x01, 0x0F, 0x0D, 0x0A};
  const auto frame = ParseBinaryFrame(ack);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->command, kCommandEpoAck);
  EXPECT_EQ(frame->payload, (std::vector<std::uint8_t>{0x00, 0x00, 0x01}));
  auto broken = ack;
  broken[9] ^= 1;
  EXPECT_FALSE(ParseBinaryFrame(broken)) << "checksum";
  EXPECT_FALSE(ParseBinaryFrame(std::span(ack).first(11))) << "short";
  EXPECT_EQ(Bytes(BuildBinaryPacket(kCommandEpoAck, std::vector<std::uint8_t>{0x00, 0x00, 0x01})),
            ack);
}

}  // namespace
}  // namespace quelmar::agps
