#include <gtest/gtest.h>

#include "BinaryFrame.h"
#include "EpoMaker.h"
#include "GpsTime.h"
#include "Nmea.h"
#include "Packets.h"
#include "ReceiverHarness.h"
#include "TempDir.h"

namespace quelmar::testing {
namespace {

const Bytes kSwitchAcknowledged{0x04, 0x24, 0x0C, 0x00, 0x01, 0x00,
                                0xFD, 0x00, 0x03, 0xF3, 0x0D, 0x0A};

double UtcNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The data packets of an EPO file, three records each, the last padded with zero blocks.
std::vector<std::string> PacketsOf(const std::string& file) {
  std::vector<std::string> packets;
  for (std::size_t at = 0; at < file.size(); at += 180) {
    const auto sequence = static_cast<std::uint16_t>(packets.size());
    packets.push_back(AsText(EpoDataPacket(sequence, std::string_view(file).substr(at, 180))));
  }
  return packets;
}

// Records of 60 bytes that begin 01 02 03.
const std::string kRecords = [] {
  std::string records(180, '\0');
  for (std::size_t at = 0; at < 180; at += 60) records.replace(at, 3, "\x01\x02\x03");
  return records;
}();

std::pair<std::uint16_t, std::uint8_t> SequenceAndResult(const Bytes& ack) {
  return {static_cast<std::uint16_t>(ack[6] | (ack[7] << 8)), ack[8]};
}

class Binary : public ::testing::Test {
 protected:
  void SwitchToBinary() {
    host_.Command("PMTK253,1,115200");
    ASSERT_EQ(host_.WaitForPacket(kCommandAck), kSwitchAcknowledged);
  }
  // Sends one packet and returns its acknowledgement's sequence number and result.
  std::optional<std::pair<std::uint16_t, std::uint8_t>> Upload(const std::string& packet) {
    host_.Send(packet);
    const auto ack = host_.WaitForPacket(kCommandEpoAck);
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

  host_.Send(AsText(NmeaReturnPacket(9600)));
  EXPECT_EQ(host_.WaitForPacket(kCommandAck), kSwitchAcknowledged);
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
    ASSERT_EQ(Upload(packets[i]), std::pair(static_cast<std::uint16_t>(i), std::uint8_t{1}))
        << "packet " << i;
  }
  // The program sends the return to NMEA right behind the closing packet.
  ASSERT_EQ(Upload(AsText(EpoDataPacket(0xFFFF, "")) + AsText(NmeaReturnPacket(115200))),
            std::pair(std::uint16_t{0xFFFF}, std::uint8_t{1}));
  EXPECT_EQ(host_.WaitForPacket(kCommandAck), kSwitchAcknowledged);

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
  const std::string first = AsText(EpoDataPacket(0, kRecords));
  std::string badChecksum = first;
  badChecksum[188] ^= 0x01;
  std::string short190 = first.substr(0, 187) + first.substr(188);  // one byte gone
  short190[2] = static_cast<char>(190);
  SwitchToBinary();
  EXPECT_EQ(Upload(badChecksum), std::pair(std::uint16_t{0}, std::uint8_t{0})) << "checksum";
  EXPECT_EQ(Upload(short190), std::pair(std::uint16_t{0}, std::uint8_t{0})) << "190 bytes";
  EXPECT_EQ(Upload(AsText(EpoDataPacket(5, kRecords))),
            std::pair(std::uint16_t{5}, std::uint8_t{0}))
      << "out of sequence";
  EXPECT_EQ(Upload(first.substr(0, 100) + first), std::pair(std::uint16_t{0}, std::uint8_t{0}))
      << "cut short: refused, then the whole packet after it is read";
  EXPECT_EQ(host_.WaitForPacket(kCommandEpoAck).value_or(Bytes{}),
            (Bytes{0x04, 0x24, 0x0C, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x0F, 0x0D, 0x0A}));
  EXPECT_EQ(Upload(AsText(EpoDataPacket(1, kRecords))),
            std::pair(std::uint16_t{1}, std::uint8_t{1}));
}

TEST_F(Binary, ReturnWithoutARateKeepsTheLineRate) {
  SwitchToBinary();
  host_.Send(AsText(NmeaReturnPacket(0)));  // no rate given
  EXPECT_EQ(host_.WaitForPacket(kCommandAck), kSwitchAcknowledged);
  EXPECT_TRUE(host_.WaitForLine("$GPGGA"));
}

}  // namespace
}  // namespace quelmar::testing
