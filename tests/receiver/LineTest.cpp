#include <gtest/gtest.h>

#include <cmath>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "HostLine.h"
#include "Nmea.h"
#include "Packets.h"
#include "RateMismatch.h"
#include "ReceiverHarness.h"

namespace quelmar::testing {
namespace {

double UtcNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(RateMismatch, NoDollarGetsThroughAndTheByteCountFollowsTheRateRatio) {
  const std::string sentences = Sentence("GPGGA,203645.000,4722.6169,N,00832.5095,E,1,3,4.12") +
                                Sentence("GPRMC,203645.000,A,4722.6169,N,00832.5095,E,9.72");
  struct Case {
    unsigned line, host;
    double share;  // of the bytes sent that the host receives, about
  };
  for (const Case& c : {Case{115200, 9600, 0.1}, Case{9600, 115200, 5}, Case{115200, 57600, 0.5},
                        Case{4800, 14400, 1.5}}) {
    SCOPED_TRACE(std::to_string(c.line) + " to " + std::to_string(c.host));
    const std::string got = receiver::GarbleForRate(sentences, c.line, c.host);
    EXPECT_EQ(got.find('$'), std::string::npos);
    EXPECT_EQ(got.find("GPGGA"), std::string::npos);
    EXPECT_GT(static_cast<double>(got.size()), 0.4 * c.share * sentences.size());
    EXPECT_LT(static_cast<double>(got.size()), 2.5 * c.share * sentences.size());
  }
  EXPECT_EQ(receiver::GarbleForRate(sentences, 9600, 0), "") << "a line switched off";
}

TEST(LineRate, WhileTheRatesDifferTheHostGetsNoiseAndTheReceiverHearsNothing) {
  RunningReceiver receiver;
  Host host(receiver.Device(), 9600);
  host.Command("PMTK605");
  const std::string noise = host.BytesDuring(1500ms);
  EXPECT_FALSE(noise.empty()) << "the receiver keeps sending";
  EXPECT_EQ(noise.find('$'), std::string::npos);
  host.SetRate(115200);
  EXPECT_EQ(host.WaitForLine("$PMTK705", 800ms), std::nullopt)
      << "the command sent at the wrong rate was lost";
  EXPECT_TRUE(host.WaitForLine("$GPGGA")) << "sentences once the rates agree";
  EXPECT_TRUE(host.Ask("PMTK605"));
}

TEST(LineRate, RatesPosixHasNoConstantForWork) {
  receiver::ReceiverOptions options = QuickOptions();
  options.baud = 14400;
  RunningReceiver receiver(options);
  Host host(receiver.Device(), 14400);
  EXPECT_TRUE(host.WaitForLine("$GPGGA"));
  EXPECT_TRUE(host.Ask("PMTK605"));
}

TEST(LineRate, TheReceiverNeverChangesTheHostsLineSettings) {
  RunningReceiver receiver;
  Host host(receiver.Device(), 115200);
  const std::string before = TerminalSettings(host.Fd());
  ASSERT_FALSE(before.empty());
  host.Command("PMTK253,1,115200");
  ASSERT_TRUE(host.WaitForPacket(1));
  host.Send(AsText(NmeaReturnPacket(9600)));
  ASSERT_TRUE(host.WaitForPacket(1));
  host.BytesDuring(500ms);
  EXPECT_EQ(TerminalSettings(host.Fd()), before) << "the receiver only reads them";
}

// A serial driver forgets TIOCEXCL at the last close; a pseudo-terminal does not, so the receiver
// clears it when the host lets go. Otherwise a program that locks its port could open it once.
TEST(LineRate, AHostsExclusiveUseEndsWithItsClose) {
  RunningReceiver receiver;
  {
    Host host(receiver.Device());
    ASSERT_EQ(::ioctl(host.Fd(), TIOCEXCL), 0);
    EXPECT_TRUE(host.WaitForLine("$GP"));
  }
  int exclusive = 1;
  for (int tries = 0; tries < 100 && exclusive; ++tries) {
    std::this_thread::sleep_for(10ms);
    const int fd = ::open(receiver.Device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0) << "opened again";
    ::ioctl(fd, TIOCGEXCL, &exclusive);
    ::close(fd);
  }
  EXPECT_EQ(exclusive, 0);
}

TEST(LinePacing, BytesLeaveAtTheLinesSpeed) {
  receiver::ReceiverOptions options = QuickOptions();
  options.baud = 4800;  // 480 bytes a second
  options.pace = true;
  options.timeScale = 1;
  RunningReceiver receiver(options);
  Host host(receiver.Device(), 4800);
  ASSERT_TRUE(host.WaitForLine("$GP", 3s));
  host.Command("PMTK127");  // 26 sentences, about 560 bytes, behind the fix output
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(host.WaitForLine("$PMTK001,127", 6s));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1s) << "not faster than the line";

  // The host's bytes take their time too: a command of 210 bytes is 0.44 s on the line, its
  // answer 35 ms (and nothing else is sent once every sentence is off).
  ASSERT_TRUE(host.Ask("PMTK314,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 6s));
  host.Discard();
  const auto sent = std::chrono::steady_clock::now();
  host.Command("PMTK999," + std::string(190, '7'));
  ASSERT_TRUE(host.WaitForLine("$PMTK001,999,1", 3s));
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 400ms);
}

TEST(LineOutput, WhatIsSentWhileNobodyListensIsLost) {
  receiver::ReceiverOptions options = QuickOptions();
  options.timeScale = 1;
  RunningReceiver receiver(options);
  std::this_thread::sleep_for(2500ms);  // two fixes into an empty line
  const double opened = UtcNow();
  Host host(receiver.Device());
  const auto gga = host.WaitForLine("$GPGGA");
  ASSERT_TRUE(gga);
  const std::string time = Fields(*gga)[1];
  const double secondsOfDay = std::stoi(time.substr(0, 2)) * 3600 +
                              std::stoi(time.substr(2, 2)) * 60 + std::stod(time.substr(4));
  EXPECT_GE(secondsOfDay, std::fmod(opened, 86400) - 0.5) << "the first fix is not an old one";
}

}  // namespace
}  // namespace quelmar::testing
