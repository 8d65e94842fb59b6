/*
 * Tests the two halves of an EPO upload without a serial port. ReplyAssembler cuts packets out of
 * a byte stream however the reads divide it. UploadMachine is stepped with ticks and received
 * bytes, each with a time, and returns what to do next: send, finish or nothing. A test calls
 * Start, then Switch, then alternates Sent with Receive; packets go out on ticks, not in answer to
 * a read. now_ is moved by hand to reach the time limit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "Packets.h"
#include "TempDir.h"
#include "agps/UploadMachine.h"

namespace quelmar::agps {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::EpoAcknowledgement;  // the tests' own packets, not the program's

const Bytes kSwitchAck = {0x04, 0x24, 0x0C, 0x00, 0x01, 0x00, 0xFD, 0x00, 0x03, 0xF3, 0x0D, 0x0A};

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

TEST(ReplyAssembler, PacketsAcrossReadsAndNoise) {
  const Bytes ack = EpoAcknowledgement(5, 1);
  struct Case {
    const char* legend;
    std::vector<Bytes> reads;
    std::vector<Bytes> packets;
  };
  // A packet runs from 04 24 to 0D 0A. Half of either pair is ordinary data inside a packet, but a
  // full 04 24 throws away what was collected so far.
  const Case cases[] = {
      {"whole", {ack}, {ack}},
      {"noise around it", {Bytes{0x11, 0x0D, 0x0A, 0x04}, ack, Bytes{0x24}}, {ack}},
      {"preamble split between reads", {Bytes{0x04}, Bytes(ack.begin() + 1, ack.end())}, {ack}},
      {"line end split between reads", {Bytes(ack.begin(), ack.end() - 1), Bytes{0x0A}}, {ack}},
      {"a new preamble restarts the packet", {Bytes{0x04, 0x24, 0x33, 0x04}, ack}, {ack}},
      {"lone 0x04 and 0x0D are part of it",
       {Bytes{0x04, 0x24, 0x04, 0x0D, 0x77, 0x0D, 0x0A}},
       {Bytes{0x04, 0x24, 0x04, 0x0D, 0x77, 0x0D, 0x0A}}},
  };
  for (const auto& c : cases) {
    ReplyAssembler assembler;
    std::vector<Bytes> packets;
    for (const Bytes& read : c.reads) {
      // The span is only a view, so each packet is copied before the callback returns.
      assembler.Feed(
          read, [&](std::span<const std::uint8_t> p) { packets.emplace_back(p.begin(), p.end()); });
    }
    EXPECT_EQ(packets, c.packets) << c.legend;
  }
}

TEST(ReplyAssembler, PacketLongerThanItsBufferIsDropped) {
  ReplyAssembler assembler;
  Bytes huge = {0x04, 0x24};
  // 400 bytes with the preamble, 402 with the line end. The packet is properly closed, so its
  // length is what gets it dropped.
  huge.resize(400, 0x55);
  huge.insert(huge.end(), {0x0D, 0x0A});
  int packets = 0;
  auto count = [&](std::span<const std::uint8_t>) { ++packets; };
  assembler.Feed(huge, count);
  assembler.Feed(kSwitchAck, count);
  EXPECT_EQ(packets, 1) << "only the acknowledgement after it";
}

class Upload : public ::testing::Test {
 protected:
  void Start(std::int64_t size) {
    const auto path = dir_.path() / "MTK7d.EPO";
    {
      // The stream is a temporary, so the file is written and closed at the end of this statement,
      // before it is opened below.
      std::ofstream(path, std::ios::binary) << std::string(static_cast<std::size_t>(size), '\x5A');
    }
    // Replaces any earlier machine, so a test can start again; the 10 s limit runs from now_.
    machine_ = std::make_unique<UploadMachine>(*EpoFile::OpenEpoFile(path), now_, 10s);
  }
  UploadMachine::Action Round() { return machine_->Step(UploadMachine::Tick{now_}); }
  std::optional<UploadMachine::Finish> Receive(const Bytes& bytes) {
    const auto action = machine_->Step(UploadMachine::BytesRead{bytes, now_});
    EXPECT_FALSE(std::holds_alternative<UploadMachine::Send>(action)) << "sent on a read";
    if (const auto* finish = std::get_if<UploadMachine::Finish>(&action)) return *finish;
    return std::nullopt;
  }
  // Each call spends a real tick, as does Finished. An action of the other kind is dropped, so a
  // check that expects nothing may still have moved the machine on.
  std::optional<UploadMachine::Send> Sent() {
    const auto step = Round();
    if (const auto* send = std::get_if<UploadMachine::Send>(&step)) return *send;
    return std::nullopt;
  }
  std::optional<UploadMachine::Finish> Finished() {
    const auto step = Round();
    if (const auto* finish = std::get_if<UploadMachine::Finish>(&step)) return *finish;
    return std::nullopt;
  }
  void Switch() {
    ASSERT_FALSE(Receive(kSwitchAck));
    ASSERT_NE(machine_->State(), UploadState::Switching);
  }

  testing::TempDir dir_;
  UploadMachine::Clock::time_point now_{};
  std::unique_ptr<UploadMachine> machine_;
};

TEST_F(Upload, SwitchingWaitsForTheFirstBinaryOutput) {
  Start(53760);
  EXPECT_FALSE(Sent()) << "nothing before the receiver speaks binary";
  for (const char* nmea : {"$GPGGA,202640.000,4404.1306,N*6C\r\n", "$PMTK001,253,3*35\r\n"}) {
    EXPECT_FALSE(Receive(Text(nmea)));
    EXPECT_EQ(machine_->State(), UploadState::Switching) << nmea;
  }
  // An NMEA sentence before the acknowledgement in the same read: all of it is dropped.
  Bytes mixed = Text("$GPRMC,1*00\r\n");
  mixed.insert(mixed.end(), kSwitchAck.begin(), kSwitchAck.end());
  // The acknowledgement is the one that works in Switch; here the text in front of it in the same
  // read makes it go unseen.
  EXPECT_FALSE(Receive(mixed));
  EXPECT_EQ(machine_->State(), UploadState::Switching);
  Switch();
  EXPECT_EQ(machine_->State(), UploadState::Ready);
  EXPECT_EQ(machine_->FailureCountdown(), 10);
}

TEST_F(Upload, SevenDayFileGoesOutPacketByPacketWithProgress) {
  Start(53760);
  Switch();
  std::vector<int> percents;
  // 53760 bytes at 180 a packet are 298 full packets and one of 120 bytes, numbered 0 to 298.
  for (std::uint16_t sequence = 0; sequence < 299; ++sequence) {
    const auto send = Sent();
    ASSERT_TRUE(send) << sequence;
    EXPECT_EQ(ReadU16(send->packet, 6), sequence);
    percents.push_back(send->percent);
    EXPECT_FALSE(Sent()) << "one packet in flight";
    ASSERT_FALSE(Receive(EpoAcknowledgement(sequence, 1)));
  }
  EXPECT_EQ(percents[0], 0);
  EXPECT_EQ(percents[1], 0);
  EXPECT_EQ(percents[2], 1);
  EXPECT_EQ(percents[149], 50);
  // The last packet already carries 100, before it is acknowledged; success itself comes with the
  // tick after the acknowledgement.
  EXPECT_EQ(percents[298], 100);
  const auto finish = Finished();
  ASSERT_TRUE(finish);
  EXPECT_TRUE(finish->success);
  EXPECT_EQ(finish->message, "Update completed.");
  EXPECT_EQ(machine_->State(), UploadState::Ended);
  EXPECT_FALSE(Receive(EpoAcknowledgement(298, 0))) << "an ended upload takes no more events";
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Round()));
}

TEST_F(Upload, BadAcknowledgementsEndTheUpload) {
  struct Case {
    const char* legend;
    Bytes ack;
  };
  Bytes corrupted = EpoAcknowledgement(0, 1);
  corrupted[9] ^= 0xFF;
  const Case cases[] = {
      {"negative", {0x04, 0x24, 0x0C, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x0D, 0x0A}},
      {"another sequence", EpoAcknowledgement(7, 1)},
      {"checksum", corrupted},
  };
  for (const auto& c : cases) {
    // A bad acknowledgement ends the machine, so each case needs a new one.
    Start(53760);
    Switch();
    ASSERT_TRUE(Sent());
    const auto finish = Receive(c.ack);
    ASSERT_TRUE(finish) << c.legend;
    EXPECT_FALSE(finish->success);
    EXPECT_EQ(finish->message, "Action Fail,Plaese try again!") << c.legend;
  }
}

TEST_F(Upload, AcceptedAcknowledgementOfPacketZero) {
  Start(53760);
  Switch();
  ASSERT_TRUE(Sent());
  // Differs from the negative case above in its result, 1 instead of 0, and in the checksum that
  // follows.
  EXPECT_FALSE(Receive({0x04, 0x24, 0x0C, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x0F, 0x0D, 0x0A}));
  EXPECT_EQ(machine_->State(), UploadState::Ready);
}

TEST_F(Upload, TenPacketsOfAnotherLengthMakeItFail) {
  Start(53760);
  Switch();
  ASSERT_TRUE(Sent());
  const Bytes other = testing::Packet(99, Bytes{1, 2, 3, 4});
  // Nine are tolerated. The tenth does not end the upload on the read either; the next tick does.
  for (int i = 0; i < 9; ++i) ASSERT_FALSE(Receive(other));
  EXPECT_FALSE(Finished());
  ASSERT_FALSE(Receive(other));
  const auto finish = Finished();
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->message, "ACK Failed,Please Try Again!.");
}

TEST_F(Upload, RefusedSwitchStopsSendingUntilTheTimeLimit) {
  Start(53760);
  EXPECT_FALSE(Receive({0x04, 0x24, 0x0C, 0x00, 0x01, 0x00, 0xFD, 0x00, 0x02, 0xF2, 0x0D, 0x0A}));
  EXPECT_EQ(machine_->State(), UploadState::Stopped);
  EXPECT_FALSE(Sent());
  now_ += 10s;
  // The limit must be exceeded, not just reached: 10 s after the last binary output passes and
  // 10.001 s fails.
  EXPECT_FALSE(Finished()) << "binary output was seen just now";
  now_ += 1ms;
  const auto finish = Finished();
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->message, "ACK Failed,Please Try Again!.");
}

TEST_F(Upload, SilentReceiverFailsAfterTheLimit) {
  Start(600);
  now_ += 10001ms;
  ASSERT_TRUE(Finished()) << "never switched";
  Start(600);
  Switch();
  ASSERT_TRUE(Sent());
  now_ += 9s;
  EXPECT_FALSE(Finished());
  ASSERT_FALSE(Receive(EpoAcknowledgement(0, 1)));
  ASSERT_TRUE(Sent()) << "an accepted acknowledgement restarts the limit";
  // 18 s have passed since the first packet but only 9 since its acknowledgement. Two more make
  // 11, which is over the limit.
  now_ += 9s;
  EXPECT_FALSE(Finished());
  now_ += 2s;
  EXPECT_TRUE(Finished());
}

TEST_F(Upload, NegativeAcknowledgementOfTheLastPacketIsIgnored) {
  // 180 bytes fill one packet, so packet 0 is also the last. Its refusal brings no finish, neither
  // on the read nor on the next tick.
  Start(180);
  Switch();
  ASSERT_TRUE(Sent());
  EXPECT_FALSE(Receive(EpoAcknowledgement(0, 0)));
  EXPECT_FALSE(Finished());
}

}  // namespace
}  // namespace quelmar::agps
