#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nmea.h"
#include "command/CommandFraming.h"
#include "command/Sequences.h"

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

// Worked out here, apart from the program's framing: the exclusive-or of the characters between
// "$" and "*", as two upper-case hexadecimal digits.
std::string IndependentChecksum(std::string_view body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  const char digits[] = "0123456789ABCDEF";
  return {digits[(sum >> 4) & 0xF], digits[sum & 0xF]};
}

TEST(StoredSentences, EachHoldsItsChecksumAndLineEnd) {
  for (std::size_t i = 0; i < protocol::kStoredSentences.size(); ++i) {
    const auto& [id, text] = protocol::kStoredSentences[i];
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(static_cast<std::size_t>(id), i) << "the table is in the order of its names";
    ASSERT_TRUE(text.starts_with('$') && text.ends_with("\r\n"));
    const auto star = text.find('*');
    ASSERT_EQ(star, text.size() - 5);
    EXPECT_EQ(text.substr(star + 1, 2), IndependentChecksum(text.substr(1, star - 1)));
  }
}

TEST(StoredSentences, SendStoredWritesExactlyTheStoredBytes) {
  RecordingPort port;
  SendStored(port, protocol::Stored::SwitchToBinary);
  EXPECT_EQ(port.writes, std::vector<std::string>{"$PMTK253,1,115200*00\r\n"});
}

TEST(CommandFraming, SendSentenceWritesUpToTheLineFeedOnly) {
  RecordingPort port;
  SendSentence(port, "$PMTK414*33\r\n");
  SendSentence(port, std::string_view("$PMTK414*33\r\n\0\0", 15));
  ASSERT_EQ(port.writes.size(), 2u);
  EXPECT_EQ(port.writes[0].size(), 13u);
  EXPECT_EQ(port.writes[1], "$PMTK414*33\r\n");
}

// The sequences both faces send, each sentence and pause against bytes worked out by hand.
TEST(Sequences, SentencesAndPauses) {
  using namespace std::chrono_literals;
  const std::pair<const char*, Sequence> cases[] = {
      {"a restart alone", {{"$PMTK101*32\r\n", 0ms}}},
      {"defaults, then their query", {{"$PMTK314,-1*04\r\n", 5ms}, {"$PMTK414*33\r\n", 0ms}}},
      {"rates at their fields, then their query",
       {{"$PMTK314,0,1,0,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0*28\r\n", 5ms}, {"$PMTK414*33\r\n", 0ms}}},
      {"5 Hz", {{"$PMTK300,200,0,0,0,0*2F\r\n", 0ms}}},
      {"SBAS: the mode, its query, the search on",
       {{"$PMTK301,2*2E\r\n", 5ms}, {"$PMTK401*37\r\n", 0ms}, {"$PMTK313,1*2E\r\n", 0ms}}},
      {"no DGPS: the search off",
       {{"$PMTK301,0*2C\r\n", 5ms}, {"$PMTK401*37\r\n", 0ms}, {"$PMTK313,0*2F\r\n", 0ms}}},
  };
  const Sequence built[] = {Just(protocol::Stored::HotRestart),
                            RestoreDefaultOutput(),
                            SetOutputRates({0, 1, 0, 1, 1, 1, 0, 0}),
                            SetFixRate(4),
                            SetDgpsMode(2),
                            SetDgpsMode(0)};
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(built[i], cases[i].second) << cases[i].first;
  RecordingPort port;
  Send(port, SetDgpsMode(2));
  EXPECT_EQ(port.writes, (std::vector<std::string>{"$PMTK301,2*2E\r\n", "$PMTK401*37\r\n",
                                                   "$PMTK313,1*2E\r\n"}));
}

}  // namespace
}  // namespace quelmar::command
