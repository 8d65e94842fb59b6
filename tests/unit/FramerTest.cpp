#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "link/SentenceFramer.h"

namespace quelmar::link {
namespace {

const std::string kGga =
    "$GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000*6C\r\n";
const std::string kGsa = "$GPGSA,A,3,20,16,09,03,07,10,23,19,27,30,,,1.64,0.98,1.31*05\r\n";
const std::string kZda = "$GPZDA,202640.000,13,04,2015,,*54\r\n";

// Feeds the chunks in order and collects what is dispatched. The framing state lives in the
// caller's framer, so a later call with the same framer carries on from the earlier one. Returning
// true keeps the scan going.
std::vector<std::string> Frame(SentenceFramer& framer, const std::vector<std::string>& chunks) {
  std::vector<std::string> sentences;
  for (const auto& chunk : chunks) {
    framer.Feed(chunk, [&](std::string_view s) {
      sentences.emplace_back(s);
      return true;
    });
  }
  return sentences;
}

// The carried text is what the framer still holds after the last chunk, such as a sentence whose
// closing "$" has not come.
struct FramerCase {
  const char* legend;
  std::vector<std::string> chunks;
  std::vector<std::string> dispatched;
  std::string carried;
};

TEST(SentenceFramer, Cases) {
  // Many rows end with a lone "$" because without it the last sentence would stay in the carry.
  // The zero byte is built with an explicit length, since a plain "\0" literal would give an empty
  // string; the GSA sentence behind it is lost, and the "$" of the next chunk releases the GGA
  // one.
  const FramerCase cases[] = {
      {"two sentences in one read dispatch the first only", {kGga + kGsa}, {kGga}, kGsa},
      {"a split sentence is joined once", {kGga.substr(0, 20), kGga.substr(20) + "$"}, {kGga}, "$"},
      {"the next read's $ completes the carried sentence", {kGga, kGsa}, {kGga}, kGsa},
      {"bytes before the first $ of the stream are skipped",
       {"0000*6C\r\n" + kGga + "$"},
       {kGga},
       "$"},
      {"bytes without $ are carried until a $ comes, then skipped",
       {"noise", "more" + kGga + "$"},
       {kGga},
       "$"},
      {"a chunk without $ joins the waiting sentence",
       {kGga, "tail\r\n", "$"},
       {kGga + "tail\r\n"},
       "$"},
      {"a zero byte ends its chunk", {kGga + std::string("\0", 1) + kGsa, kZda}, {kGga}, kZda},
      {"empty reads change nothing", {"", kGga, "", "$"}, {kGga}, "$"},
  };
  for (const auto& c : cases) {
    SentenceFramer framer;
    EXPECT_EQ(Frame(framer, c.chunks), c.dispatched) << c.legend;
    EXPECT_EQ(framer.Carry(), c.carried) << c.legend;
  }
}

// The command's framing: a sentence is complete at its CR LF, so the last reply of a receiver
// that then falls silent is heard at once.
TEST(SentenceFramer, LineEndCases) {
  const FramerCase cases[] = {
      {"each sentence at its line end", {kGga + kGsa}, {kGga, kGsa}, ""},
      {"a line end split over two reads", {kZda.substr(0, kZda.size() - 1), "\n"}, {kZda}, ""},
      {"a CR alone ends nothing", {"$GPZDA,1\r", "2\r\n"}, {"$GPZDA,1\r2\r\n"}, ""},
      {"a $ before the line end completes the sentence",
       {"$GPZDA,1" + kGga},
       {"$GPZDA,1", kGga},
       ""},
      {"bytes between a line end and the next $ are dropped",
       {kGga + "noise" + kZda},
       {kGga, kZda},
       ""},
      {"an unfinished sentence waits", {kGga + "$GPGSA,A"}, {kGga}, "$GPGSA,A"},
      {"a sentence too long is dropped",
       {"$" + std::string(SentenceFramer::kMaxSentence, 'x') + "\r\n" + kZda},
       {kZda},
       ""},
  };
  for (const auto& c : cases) {
    SentenceFramer framer(SentenceFramer::Ending::LineEnd);
    EXPECT_EQ(Frame(framer, c.chunks), c.dispatched) << c.legend;
    EXPECT_EQ(framer.Carry(), c.carried) << c.legend;
  }
}

TEST(SentenceFramer, StreamWithoutDollarStaysBoundedAndTheNextSentenceGetsThrough) {
  SentenceFramer framer;
  std::vector<std::string> chunks;
  for (int i = 0; i < 3; ++i) chunks.push_back(std::string(SentenceFramer::kMaxChunk, 'x'));
  // The last piece brings the noise to 30000 bytes. kMaxChunk must stay at or below 10000, or this
  // length goes below zero and becomes a huge size.
  chunks.push_back(std::string(30000 - 3 * SentenceFramer::kMaxChunk, 'x'));
  for (const auto& chunk : chunks) {
    Frame(framer, {chunk});
    EXPECT_LE(framer.Carry().size(), SentenceFramer::kMaxPending);
  }
  // The second sentence is needed to release the first and is itself left in the carry.
  EXPECT_EQ(Frame(framer, {kGga, kZda}), std::vector<std::string>{kGga});
}

TEST(SentenceFramer, OversizedReadIsTakenInBoundedPieces) {
  SentenceFramer framer;
  const auto dispatched = Frame(framer, {std::string(25000, 'x') + kGga + kZda});
  EXPECT_EQ(dispatched, std::vector<std::string>{kGga});
  EXPECT_LE(framer.Carry().size(), SentenceFramer::kMaxPending);
}

TEST(SentenceFramer, SentenceOverItsBufferIsDroppedAndTheNextPasses) {
  SentenceFramer framer;
  // The prefix and line end make this nine bytes longer than kMaxSentence.
  const std::string huge = "$GPTXT," + std::string(SentenceFramer::kMaxSentence, 'y') + "\r\n";
  EXPECT_EQ(Frame(framer, {huge, kGga, "$"}), std::vector<std::string>{kGga});
}

TEST(SentenceFramer, LongestSentenceThatFitsIsDispatched) {
  SentenceFramer framer;
  // The "$" counts towards the limit, so this is exactly kMaxSentence bytes. It also shows that no
  // line end is needed.
  const std::string longest = "$" + std::string(SentenceFramer::kMaxSentence - 1, 'y');
  EXPECT_EQ(Frame(framer, {longest, "$"}), std::vector<std::string>{longest});
}

TEST(SentenceFramer, StoppingTheScanDropsTheRestOfTheChunk) {
  SentenceFramer framer;
  int calls = 0;
  // The first call makes the counter 1 and returns false, which ends the scan; even the trailing
  // "$" is not carried.
  framer.Feed(kGga + kGsa + kZda + "$", [&](std::string_view) { return ++calls < 1; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(framer.Carry(), "");
}

TEST(SentenceFramer, AnyCuttingOfAStreamGivesItsSentences) {
  // Streams of short and over-long sentences with noise, cut into reads of every size up to
  // several pieces: each run of bytes from a "$" up to the next, when it fits, comes out once and
  // in order, however the reads fall. Worked out here on the whole stream at once.
  std::mt19937 random(1);
  for (int round = 0; round < 300; ++round) {
    std::string stream;
    while (stream.size() < 40000) {
      const auto length = random() % 8 == 0 ? random() % 12000 : random() % 90;
      // One run in ten starts with "x" and so lengthens the sentence before it, or is noise at the
      // start of the stream. The filler is lower-case letters, so "$" occurs only here.
      stream += random() % 10 == 0 ? 'x' : '$';
      stream += std::string(length, static_cast<char>('a' + random() % 26));
    }
    std::vector<std::string> expected;
    for (std::size_t first = stream.find('$'), next; first != std::string::npos; first = next) {
      next = stream.find('$', first + 1);
      // The last run has no following "$" and is therefore not expected.
      if (next != std::string::npos && next - first <= SentenceFramer::kMaxSentence)
        expected.push_back(stream.substr(first, next - first));
    }
    std::vector<std::string> chunks;
    for (std::size_t at = 0; at < stream.size();) {
      // A size of 0 gives an empty read and leaves the position alone; substr clips the last chunk
      // at the end of the stream.
      const std::size_t size = random() % 3 == 0 ? random() % 25000 : random() % 200;
      chunks.push_back(stream.substr(at, size));
      at += size;
    }
    SentenceFramer framer;
    ASSERT_EQ(Frame(framer, chunks), expected) << "round " << round;
    EXPECT_LE(framer.Carry().size(), SentenceFramer::kMaxPending);
  }
}

}  // namespace
}  // namespace quelmar::link
