#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "Nmea.h"
#include "ProgramFixture.h"

namespace quelmar {
namespace {

using namespace std::chrono_literals;
using testing::ReadFile;
using testing::Sentence;
using ui::Control;

// A recording of a real receiver's NMEA without its "#" header.
std::string Recording(const char* name) {
  std::string text = ReadFile(std::string(QUELMAR_TEST_DATA) + "/" + name);
  std::string lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    if (text[at] != '#') lines.append(text, at, end - at);
    at = end;
  }
  return lines;
}

// A receiver that acknowledges four settings and then reports: the boxes of the
// acknowledgements open in the order they came, and none holds the stream while it is open.
TEST(ReplyBoxes, OpenInOrderWhileTheStreamGoesOn) {
  testing::ProgramFixture f;
  // A box that is waited for stays open until the test has looked at the stream.
  std::promise<void> closed;
  std::shared_future<void> boxClosed = closed.get_future().share();
  f.ui.OnMessage([boxClosed](const ui::Message&) { boxClosed.wait_for(5s); });
  f.ui.ScriptSaveDialog(f.dir / "trip");
  f.Handle([&] { f.program->StartLogClick(); });
  f.Handle([&] { f.program->LinkButtonClick(); });

  const std::string stream = Sentence("PMTK001,320,2") + Sentence("PMTK001,300,3") +
                             Sentence("PMTK001,314,3") + Sentence("PMTK001,301,3") +
                             Recording("mt3339.log");
  f.pty->Write(stream + "$");
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (ReadFile(f.dir / "trip.TXT").size() < stream.size() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(ReadFile(f.dir / "trip.TXT"), stream) << "logged whole while the boxes are open";
  EXPECT_EQ(f.ui.Text(Control::TimeBox), "20:27:09") << "the last report is shown";
  closed.set_value();

  std::vector<std::string> boxes;
  for (const auto& box : f.ui.QueuedMessages()) boxes.push_back(box.text + " / " + box.title);
  EXPECT_EQ(boxes,
            (std::vector<std::string>{"Set Failed! / Error", "Set Successful! / Send ok",
                                      "Set Successful! / Send ok", "Set Successful! / Send ok"}));
  EXPECT_EQ(f.ui.QueuedMessages().size(), f.ui.Messages().size()) << "none was waited for";
  f.Handle([&] { f.program->LinkButtonClick(); });
}

// A replayed log of a thousand acknowledgements: Off takes every box of the link that still
// waits, so none opens after the link is off.
TEST(ReplyBoxes, OffDropsTheAcknowledgementsStillWaiting) {
  testing::ProgramFixture f;
  f.Handle([&] { f.program->LinkButtonClick(); });
  std::string flood;
  for (int i = 0; i < 1000; ++i) flood += Sentence("PMTK001,314,3");
  f.pty->Write(flood + "$");
  ASSERT_TRUE(testing::Eventually([&] { return f.ui.QueuedMessages().size() == 1000; }, 5s));
  f.Handle([&] { f.program->LinkButtonClick(); });
  EXPECT_TRUE(f.ui.QueuedMessages().empty());
}

}  // namespace
}  // namespace quelmar
