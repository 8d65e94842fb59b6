#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nmea.h"
#include "command/CommandFraming.h"

namespace quelmar::command {
namespace {

struct RecordingPort : link::PortWriter {
  std::vector<std::string> writes;
  void WritePort(std::string_view bytes) override { writes.emplace_back(bytes); }
};

TEST(CommandFraming, Cases) {
  const std::pair<const char*, const char*> cases[] = {
      {"$PMTK314,-1", "$PMTK314,-1*04\r\n"},
      {"$PMTK300,1000,0,0,0,0", "$PMTK300,1000,0,0,0,0*1C\r\n"},
      {"$PMTK313,1", "$PMTK313,1*2E\r\n"},
      {"$PMTK301,0", "$PMTK301,0*2C\r\n"},
      {"$", "$*00\r\n"},
      {"$PMTK314,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
       "$PMTK314,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0*28\r\n"},
      {"$PMTK253,1,115200", "$PMTK253,1,115200*00\r\n"},
  };
  for (const auto& [body, framed] : cases) {
    RecordingPort port;
    SendCommand(port, body);
    EXPECT_EQ(port.writes, std::vector<std::string>{framed}) << body;
    EXPECT_EQ(testing::Sentence(std::string_view(body).substr(1)), framed)
        << "the tests' own framing, which other tests build sentences with";
  }
}

TEST(CommandFraming, StoredSentencesHoldTheirChecksum) {
  for (const char* sentence : {"$PMTK101*32\r\n", "$PMTK102*31\r\n", "$PMTK103*30\r\n",
                               "$PMTK414*33\r\n", "$PMTK400*36\r\n", "$PMTK401*37\r\n",
                               "$PMTK605*31\r\n", "$PMTK607*33\r\n", "$PMTK127*36\r\n"}) {
    const std::string text(sentence);
    EXPECT_EQ(FrameCommand(text.substr(0, text.find('*'))), text);
  }
}

TEST(CommandFraming, SendSentenceWritesUpToTheLineFeedOnly) {
  RecordingPort port;
  SendSentence(port, "$PMTK414*33\r\n");
  SendSentence(port, std::string_view("$PMTK414*33\r\n\0\0", 15));
  ASSERT_EQ(port.writes.size(), 2u);
  EXPECT_EQ(port.writes[0].size(), 13u);
  EXPECT_EQ(port.writes[1], "$PMTK414*33\r\n");
}

}  // namespace
}  // namespace quelmar::command
