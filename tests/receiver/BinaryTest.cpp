#include <gtest/gtest.h>

#include "BinaryReplies.h"
#include "EpoMaker.h"
#include "GpsTime.h"
#include "Nmea.h"
#include "ReceiverHarness.h"
#include "TempDir.h"
#include "agps/BinaryPacket.h"

namespace quelmar::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kSwitchAcknowledged{0x04, 0x24, 0x0C, 0x00, 0x01, 0x00,
                                0xFD, 0x00, 0x03, 0xF3, 0x0D, 0x0A};

double UtcNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

template <typename Packet>
std::string Line(const Packet& packet) {
  return std::string(packet.begin(), packet.end());
}

// The data packets of an EPO file, three records each, the last padded with zero blocks.
std::vector<agps::EpoPacket> PacketsOf(const std::string& file) {
  std::vector<agps::EpoPacket> packets;
  for (std::size_t at = 0; at < file.size(); at += 180) {
    std::array<agps::EpoBlock, 3> blocks{};
    for (std::size_t b = 0; b < 3 && at + b * 60 < file.size(); ++b) {
      std::copy_n(file.begin() + static_cast<long>(at + b * 60), 60, blocks[b].begin());
    }
    packets.push_back(agps::BuildEpoPacket(static_cast<std::uint16_t>(packets.size()), blocks[0],
                                           blocks[1], blocks[2]));
  }
  return packets;
}

std::pair<std::uint16_t, std::uint8_t> SequenceAndResult(const Bytes& ack) {
  return {static_cast<std::uint16_t>(ack[6] | (ack[7] << 8)), ack[8]};
}

class Binary : public ::testing::Test {
 protected:
  void SwitchToBinary() {
    host_.Command("PMTK253,1,115200");
    ASSERT_EQ(host_.WaitForPacket(agps::kCommandAck), kSwitchAcknowledged);
  }
  // Sends one packet and returns its acknowledgement's sequence number and result.
  std::optional<std::pair<std::uint16_t, std::uint8_t>> Upload(const std::string& packet) {
    host_.Send(packet);
    const auto ack = host_.WaitForPacket(agps::kCommandEpoAck);
    if (!ack || ack->size() != 12) return std::nullopt;
    return SequenceAndResult(*ack);
  }

  TempDir dir_;
  RunningReceiver receiver_;
  Host host_{receiver_.Device()};
};

TEST_F(Binary, SwitchStopsNmeaUntilTheBinaryCommandReturnsToIt) {
  ASSERT_TRUE(host_.WaitForLine("$GPGGA"));
  SwitchToBinary();
  const std::string inBinary = host_.BytesDuring(1500ms);
  EXPECT_EQ(inBinary.find("$GP"), std::string::npos) << "no NMEA in binary mode";
  host_.Send("$PMTK605*31\r\n");
  EXPECT_TRUE(host_.WaitForPacket(receiver::kCommandFixReport)) << "a report with each fix";
  EXPECT_EQ(host_.BytesDuring(500ms).find("$PMTK705"), std::string::npos)
      << "NMEA commands are not understood in binary mode";

  host_.Send(Line(agps::BuildNmeaReturnPacket(9600)));
  EXPECT_EQ(host_.WaitForPacket(agps::kCommandAck), kSwitchAcknowledged);
  host_.SetRate(9600);
  EXPECT_TRUE(host_.WaitForLine("$GPGGA")) << "NMEA again, at the rate the packet asked for";
  EXPECT_EQ(host_.Ask("PMTK605").value_or("").substr(0, 9), "$PMTK705,");
}

TEST_F(Binary, UploadOfAMadeFileIsAcknowledgedAndBecomesTheReceiversData) {
  const std::string file = dir_ / "MTK7d.EPO";
  ASSERT_EQ(receiver::WriteEpoFile(file, 7, UtcNow()), "");
  const std::string bytes = ReadFile(file);
  ASSERT_EQ(bytes.size(), 53760u);
  SwitchToBinary();
  const auto packets = PacketsOf(bytes);
  ASSERT_EQ(packets.size(), 299u);
  for (std::size_t i = 0; i < packets.size(); ++i) {
    ASSERT_EQ(Upload(Line(packets[i])), std::pair(static_cast<std::uint16_t>(i), std::uint8_t{1}))
        << "packet " << i;
  }
  // The program sends the return to NMEA right behind the closing packet.
  const agps::EpoBlock zero{};
  ASSERT_EQ(Upload(Line(agps::BuildEpoPacket(agps::kClosingSequence, zero, zero, zero)) +
                   Line(agps::BuildNmeaReturnPacket(115200))),
            std::pair(agps::kClosingSequence, std::uint8_t{1}));
  EXPECT_EQ(host_.WaitForPacket(agps::kCommandAck), kSwitchAcknowledged);

  const auto hourAt = [&](std::size_t record) {
    const auto* r = reinterpret_cast<const std::uint8_t*>(bytes.data() + record * 60);
    return static_cast<std::int64_t>(r[0] | (r[1] << 8) | (r[2] << 16));
  };
  const auto first = receiver::WeekTowFromGpsHour(hourAt(0));
  const auto last = receiver::WeekTowFromGpsHour(hourAt(bytes.size() / 60 - 1));
  const auto status = host_.Ask("PMTK607");
  ASSERT_TRUE(status);
  const auto f = Fields(*status);
  ASSERT_EQ(f.size(), 10u);
  EXPECT_EQ(f[1], "28") << "seven days of four sets";
  EXPECT_EQ(std::stoll(f[2]), first.week);
  EXPECT_EQ(std::stoll(f[3]), first.tow);
  EXPECT_EQ(std::stoll(f[4]), last.week);
  EXPECT_EQ(std::stoll(f[5]), last.tow);
  EXPECT_EQ(f[6] + "," + f[7], f[2] + "," + f[3]) << "the set in use now is the first";
  EXPECT_EQ(f[8] + "," + f[9], f[4] + "," + f[5]);

  // The new data makes a cold start an assisted one.
  EXPECT_NEAR(Count(RestartAndFollow(host_, "PMTK103"), 1), 0.3 * 4, 1.5);
}

TEST_F(Binary, BadPacketsAreRefusedAndTheUploadGoesOn) {
  const agps::EpoBlock block{1, 2, 3};
  const std::string first = Line(agps::BuildEpoPacket(0, block, block, block));
  std::string badChecksum = first;
  badChecksum[188] ^= 0x01;
  std::string short190 = first.substr(0, 187) + first.substr(188);  // one byte gone
  short190[2] = static_cast<char>(190);
  SwitchToBinary();
  EXPECT_EQ(Upload(badChecksum), std::pair(std::uint16_t{0}, std::uint8_t{0})) << "checksum";
  EXPECT_EQ(Upload(short190), std::pair(std::uint16_t{0}, std::uint8_t{0})) << "190 bytes";
  EXPECT_EQ(Upload(Line(agps::BuildEpoPacket(5, block, block, block))),
            std::pair(std::uint16_t{5}, std::uint8_t{0}))
      << "out of sequence";
  EXPECT_EQ(Upload(first.substr(0, 100) + first), std::pair(std::uint16_t{0}, std::uint8_t{0}))
      << "cut short: refused, then the whole packet after it is read";
  EXPECT_EQ(host_.WaitForPacket(agps::kCommandEpoAck).value_or(Bytes{}),
            (Bytes{0x04, 0x24, 0x0C, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x0F, 0x0D, 0x0A}));
  EXPECT_EQ(Upload(Line(agps::BuildEpoPacket(1, block, block, block))),
            std::pair(std::uint16_t{1}, std::uint8_t{1}));
}

TEST_F(Binary, ReturnWithoutARateKeepsTheLineRate) {
  SwitchToBinary();
  host_.Send(Line(agps::BuildNmeaReturnPacket(1234)));  // not a rate: its field is 0
  EXPECT_EQ(host_.WaitForPacket(agps::kCommandAck), kSwitchAcknowledged);
  EXPECT_TRUE(host_.WaitForLine("$GPGGA"));
}

}  // namespace
}  // namespace quelmar::testing
