#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/MessageQueue.h"

namespace quelmar::ui {
namespace {

Message Box(std::string text, std::string detail = {}, bool ofLink = true) {
  Message box;
  box.text = std::move(text);
  box.title = "Send ok";
  box.detail = std::move(detail);
  box.ofLink = ofLink;
  return box;
}

std::vector<std::string> Drain(MessageQueue& queue) {
  std::vector<std::string> texts;
  while (auto box = queue.Pop())
    texts.push_back(box->text + (box->detail.empty() ? "" : " / " + box->detail));
  return texts;
}

// A thousand acknowledgements: equal ones wait as one box that counts them, in the place of the
// first; a box with another detail is another box.
TEST(MessageQueue, EqualBoxesWaitAsOneThatCountsThem) {
  MessageQueue queue;
  for (int i = 0; i < 1000; ++i) queue.Push(Box("Set Successful!"));
  queue.Push(Box("Set Failed!", "PMTK314"));
  queue.Push(Box("Set Failed!", "PMTK220"));
  queue.Push(Box("Set Failed!", "PMTK314"));
  EXPECT_EQ(Drain(queue),
            (std::vector<std::string>{"Set Successful! (1000 times)",
                                      "Set Failed! (2 times) / PMTK314", "Set Failed! / PMTK220"}));
  queue.Push(Box("Set Successful!"));
  EXPECT_EQ(Drain(queue), std::vector<std::string>{"Set Successful!"}) << "counted afresh";
}

TEST(MessageQueue, AHandfulWaitAndTheOldestGivesWay) {
  MessageQueue queue;
  for (int i = 0; i < 10; ++i) queue.Push(Box("Set Failed!", "PMTK" + std::to_string(i)));
  const auto texts = Drain(queue);
  ASSERT_EQ(texts.size(), MessageQueue::kMostWaiting);
  EXPECT_EQ(texts.back(), "Set Failed! / PMTK9");
}

TEST(MessageQueue, OffDropsTheLinksBoxesOnly) {
  MessageQueue queue;
  queue.Push(Box("Set Successful!"));
  queue.Push(Box("Failed to connect to AGPS server.", {}, false));
  queue.Push(Box("Set Failed!"));
  queue.DropLinkMessages();
  EXPECT_EQ(Drain(queue), std::vector<std::string>{"Failed to connect to AGPS server."});
}

}  // namespace
}  // namespace quelmar::ui
