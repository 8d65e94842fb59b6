#include <gtest/gtest.h>

#include "Nmea.h"
#include "Packets.h"
#include "ReceiverHarness.h"

namespace quelmar::testing {
namespace {

using Ack = std::pair<std::uint16_t, std::uint8_t>;  // sequence, result

std::string DataPacket(std::uint16_t sequence) {
  std::string records(180, '\0');
  for (std::size_t at = 0; at < 180; at += 60) records.replace(at, 3, "\x10\x20\x30");
  return AsText(EpoDataPacket(sequence, records));
}

// The binary packets in a byte stream, as (command, length).
std::vector<std::pair<int, int>> PacketsIn(const std::string& bytes) {
  std::vector<std::pair<int, int>> packets;
  for (auto at = bytes.find("\x04\x24"); at != std::string::npos && at + 6 <= bytes.size();
       at = bytes.find("\x04\x24", at + 2)) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    packets.emplace_back(byte(4) | (byte(5) << 8), byte(2) | (byte(3) << 8));
  }
  return packets;
}

class Faults : public ::testing::Test {
 protected:
  void Start(const std::function<void(receiver::Faults&)>& choose) {
    receiver::ReceiverOptions options = QuickOptions();
    choose(options.faults);
    receiver_.emplace(options);
    host_.emplace(receiver_->Device());
  }
  void SwitchToBinary() {
    host_->Command("PMTK253,1,115200");
    ASSERT_TRUE(host_->WaitForPacket(kCommandAck));
  }
  std::optional<Ack> Upload(std::uint16_t sequence, std::chrono::milliseconds wait = 2s) {
    host_->Send(DataPacket(sequence));
    const auto ack = host_->WaitForPacket(kCommandEpoAck, wait);
    if (!ack) return std::nullopt;
    return Ack{static_cast<std::uint16_t>((*ack)[6] | ((*ack)[7] << 8)), (*ack)[8]};
  }

  std::optional<RunningReceiver> receiver_;
  std::optional<Host> host_;
};

TEST_F(Faults, RefuseBinaryAnswersFailedAndStaysInNmea) {
  Start([](auto& f) { f.refuseBinary = true; });
  EXPECT_EQ(host_->Ask("PMTK253,1,115200"), Sentence("PMTK001,253,2"));
  EXPECT_TRUE(host_->WaitForLine("$GPGGA"));
}

TEST_F(Faults, IgnoreBinaryNeverAnswersAndStaysInNmea) {
  Start([](auto& f) { f.ignoreBinary = true; });
  host_->Command("PMTK253,1,115200");
  const std::string after = host_->BytesDuring(1500ms);
  EXPECT_EQ(after.find("$PMTK001,253"), std::string::npos);
  EXPECT_EQ(after.find("\x04\x24"), std::string::npos) << "no binary";
  EXPECT_NE(after.find("$GPGGA"), std::string::npos);
}

TEST_F(Faults, SilentAfterPacketNSendsNothingMore) {
  Start([](auto& f) { f.silentAfter = 2; });
  SwitchToBinary();
  EXPECT_EQ(Upload(0), Ack(0, 1));
  EXPECT_EQ(Upload(1), Ack(1, 1));
  host_->Send(DataPacket(2));
  EXPECT_EQ(host_->BytesDuring(1500ms), "") << "not even the fix reports";
}

TEST_F(Faults, AcknowledgementFaultsAtPacketN) {
  struct Step {
    std::uint16_t sent;
    Ack answer;
  };
  struct Case {
    const char* legend;
    std::function<void(receiver::Faults&)> choose;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"nack at 1: refused every time, and still the one awaited",
       [](auto& f) { f.nackAt = 1; },
       {{0, {0, 1}}, {1, {1, 0}}, {1, {1, 0}}, {2, {2, 0}}}},
      {"wrong sequence at 1: acknowledged as 2, but taken",
       [](auto& f) { f.wrongSeqAt = 1; },
       {{0, {0, 1}}, {1, {2, 1}}, {2, {2, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legend);
    Start(c.choose);
    SwitchToBinary();
    for (const Step& step : c.steps) EXPECT_EQ(Upload(step.sent), step.answer) << step.sent;
  }
}

TEST_F(Faults, InterleavePutsPacketsOfAnotherLengthBeforeEachAcknowledgement) {
  Start([](auto& f) { f.interleave = 3; });
  SwitchToBinary();
  for (std::uint16_t sequence = 0; sequence < 4; ++sequence) {
    host_->Discard();
    host_->Send(DataPacket(sequence));
    const auto packets = PacketsIn(host_->BytesDuring(300ms));
    const auto ack = std::find(packets.begin(), packets.end(), std::pair(2, 12));
    ASSERT_NE(ack, packets.end());
    ASSERT_GE(ack - packets.begin(), 3);
    for (auto p = ack - 3; p != ack; ++p) EXPECT_NE(p->second, 12) << "packet " << sequence;
  }
}

TEST_F(Faults, CorruptSpoilsTheChecksumOfTheGivenShare) {
  for (const auto& [share, low, high] : {std::tuple{1.0, 1.0, 1.0}, std::tuple{0.3, 0.15, 0.45}}) {
    SCOPED_TRACE(share);
    Start([share = share](auto& f) { f.corrupt = share; });
    const auto lines = host_->LinesDuring(3s);
    ASSERT_GE(lines.size(), 40u);
    const auto bad = std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return !WellFormed(line); });
    EXPECT_GE(static_cast<double>(bad) / static_cast<double>(lines.size()), low);
    EXPECT_LE(static_cast<double>(bad) / static_cast<double>(lines.size()), high);
  }
}

TEST_F(Faults, AnswerReplacesTheCommandWithTheChosenFlag) {
  Start([](auto& f) { f.answers = {{314, 2}, {605, 1}, {101, 0}}; });
  EXPECT_EQ(host_->Ask("PMTK314,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"), Sentence("PMTK001,314,2"));
  EXPECT_EQ(host_->Ask("PMTK414"), Sentence("PMTK514,0,1,1,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0"))
      << "the rates were not changed";
  host_->Command("PMTK605");
  EXPECT_EQ(host_->WaitForLine("$PMTK"), Sentence("PMTK001,605,1"));
  host_->Discard();
  host_->Command("PMTK101");
  const auto lines = host_->LinesDuring(1500ms);
  EXPECT_NE(std::find(lines.begin(), lines.end(), Sentence("PMTK001,101,0")), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), Sentence("PMTK010,001")), lines.end())
      << "no restart";
}

TEST_F(Faults, UnplugMakesTheDeviceVanish) {
  Start([](auto& f) { f.unplugAfter = 2.0; });  // half a second at four times the speed
  EXPECT_TRUE(host_->WaitForLine("$GPGGA"));
  EXPECT_TRUE(host_->DeviceGone(3s)) << "the line hung up under the host";
  EXPECT_TRUE(receiver_->WaitUntilEnded(1s));
}

}  // namespace
}  // namespace quelmar::testing
