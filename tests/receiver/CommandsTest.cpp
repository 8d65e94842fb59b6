#include <gtest/gtest.h>

#include "Nmea.h"
#include "ReceiverHarness.h"

namespace quelmar::testing {
namespace {

struct Exchange {
  const char* legend;
  const char* command;  // body without "$"
  const char* reply;    // body of the awaited reply
};

// Each command on a fresh receiver, against the reply bytes a real receiver sends.
TEST(CommandReplies, EachCommandGetsItsReplyBytes) {
  const Exchange exchanges[] = {
      {"test packet", "PMTK000", "PMTK001,0,3"},
      {"default output", "PMTK314,-1", "PMTK001,314,3"},
      {"output rates", "PMTK314,1,1,1,1,1,5,0,0,0,0,0,0,0,0,0,0,0,1,1", "PMTK001,314,3"},
      {"rate above 5", "PMTK314,1,1,1,1,1,9,0,0,0,0,0,0,0,0,0,0,0,0,0", "PMTK001,314,2"},
      {"rate not a number", "PMTK314,1,x,1,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0", "PMTK001,314,0"},
      {"too few rates", "PMTK314,1,1", "PMTK001,314,0"},
      {"fix interval 200 ms", "PMTK300,200,0,0,0,0", "PMTK001,300,3"},
      {"fix interval below 100 ms", "PMTK300,50,0,0,0,0", "PMTK001,300,2"},
      {"fix interval above 10 s", "PMTK300,20000,0,0,0,0", "PMTK001,300,2"},
      {"older fix interval command", "PMTK220,500", "PMTK001,220,3"},
      {"DGPS mode SBAS", "PMTK301,2", "PMTK001,301,3"},
      {"DGPS mode out of range", "PMTK301,7", "PMTK001,301,2"},
      {"SBAS on", "PMTK313,1", "PMTK001,313,3"},
      {"SBAS switch out of range", "PMTK313,5", "PMTK001,313,2"},
      {"fix control query", "PMTK400", "PMTK500,1000,0,0,0,0"},
      {"DGPS mode query", "PMTK401", "PMTK501,0"},
      {"SBAS query", "PMTK413", "PMTK513,0"},
      {"output rates query", "PMTK414", "PMTK514,0,1,1,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"release query", "PMTK605", "PMTK705,AXN_2.31_3339_13101700,5632,VR3339,1.0"},
      {"EPO status without data", "PMTK607", "PMTK707,0,0,0,0,0,0,0,0,0"},
      {"unknown command", "PMTK999", "PMTK001,999,1"},
      {"binary switch at an unknown rate", "PMTK253,1,1234", "PMTK001,253,2"},
  };
  for (const Exchange& e : exchanges) {
    SCOPED_TRACE(e.legend);
    RunningReceiver receiver;
    Host host(receiver.Device());
    EXPECT_EQ(host.Ask(e.command), Sentence(e.reply));
  }
}

class Commands : public ::testing::Test {
 protected:
  RunningReceiver receiver_;
  Host host{receiver_.Device()};
};

TEST_F(Commands, WrongChecksumOrForeignSentenceIsIgnored) {
  host.Send("$PMTK605*00\r\n");               // the checksum is 31
  host.Send("$PMTK605\r\n");                  // none at all
  host.Send(Sentence("PGCMD,16,0,0,0,0,0"));  // another maker's command
  host.Send("$PMTK605*31");                   // no line end yet: not a whole command
  EXPECT_EQ(host.WaitForLine("$PMTK705", 1500ms), std::nullopt);
  host.Send("\r\n");
  EXPECT_TRUE(host.WaitForLine("$PMTK705"));
}

TEST_F(Commands, QueriesReportWhatTheSettingCommandsSet) {
  host.Command("PMTK314,1,2,3,4,5,0,0,0,0,0,0,0,0,0,0,0,0,2,1");
  host.Command("PMTK300,500,0,0,0,0");
  host.Command("PMTK301,2");
  host.Command("PMTK313,1");
  const auto rates = host.Ask("PMTK414");
  ASSERT_TRUE(rates);
  const auto fields = Fields(*rates);
  ASSERT_EQ(fields.size(), 20u) << "19 data fields";
  const std::vector<std::string> reported(fields.begin() + 1, fields.end());
  const std::vector<std::string> set{"1", "2", "3", "4", "5", "0", "0", "0", "0", "0",
                                     "0", "0", "0", "0", "0", "0", "0", "2", "1"};
  EXPECT_EQ(reported, set) << "GLL RMC VTG GGA GSA GSV at fields 1 to 6, ZDA and MCHN at 18, 19";
  EXPECT_EQ(host.Ask("PMTK400"), Sentence("PMTK500,500,0,0,0,0"));
  EXPECT_EQ(host.Ask("PMTK401"), Sentence("PMTK501,2"));
  EXPECT_EQ(host.Ask("PMTK413"), Sentence("PMTK513,1"));
}

TEST_F(Commands, FullColdStartRestoresTheFactorySettings) {
  host.Command("PMTK314,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  ASSERT_TRUE(host.Ask("PMTK300,200,0,0,0,0"));
  host.Command("PMTK104");
  EXPECT_EQ(host.WaitForLine("$PMTK011"), Sentence("PMTK011,MTKGPS"));
  EXPECT_EQ(host.NextLine(), Sentence("PMTK010,001"));
  EXPECT_EQ(host.Ask("PMTK414"), Sentence("PMTK514,0,1,1,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0"));
  EXPECT_EQ(host.Ask("PMTK400"), Sentence("PMTK500,1000,0,0,0,0"));
}

TEST_F(Commands, EraseReportsEachSectorBeforeItsAcknowledgement) {
  host.Command("PMTK127");
  auto line = host.WaitForLine("$CLR,EPO");
  ASSERT_TRUE(line);
  std::vector<std::string> progress;
  while (line && line->starts_with("$CLR,EPO,")) {
    progress.push_back(*line);
    line = host.NextLine();
  }
  EXPECT_EQ(line, Sentence("PMTK001,127,3")) << "the acknowledgement follows the last sector";
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.front(), Sentence("CLR,EPO,00090000"));
  EXPECT_EQ(progress.back(), Sentence("CLR,EPO,000a8000"));
}

TEST(CommandReplies, FixIntervalTheLineCannotCarryFails) {
  receiver::ReceiverOptions options = QuickOptions();
  options.baud = 4800;  // 480 bytes a second: the default output five times a second is more
  RunningReceiver receiver(options);
  Host host(receiver.Device(), 4800);
  EXPECT_EQ(host.Ask("PMTK300,200,0,0,0,0"), Sentence("PMTK001,300,2"));
  EXPECT_EQ(host.Ask("PMTK300,1000,0,0,0,0"), Sentence("PMTK001,300,3"));
}

}  // namespace
}  // namespace quelmar::testing
