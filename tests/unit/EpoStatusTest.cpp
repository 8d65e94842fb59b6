#include <gtest/gtest.h>

#include <clocale>
#include <vector>

#include "FakeUi.h"
#include "Nmea.h"
#include "decode/FieldTable.h"
#include "decode/ReplyDecoder.h"
#include "session/ConfigButtons.h"
#include "view/EpoView.h"
#include "view/ReplyView.h"

namespace quelmar::agps {
namespace {

using ui::Control;

// Keeps each write as a separate string, so the tests see the number of writes as well as their
// bytes. The copy is needed because the view need not outlive the call.
struct RecordingPort : link::PortWriter {
  std::vector<std::string> writes;
  void WritePort(std::string_view bytes) override { writes.emplace_back(bytes); }
};

class EpoStatus : public ::testing::Test {
 protected:
  // The expected texts have the C locale's month/day/year dates, whatever locale the process had
  // before.
  EpoStatus() { std::setlocale(LC_TIME, "C"); }
  // A PMTK707 reply on its way from the decoder to the assisted-GPS status text.
  std::string Show(const std::string& body) {
    decode::FieldTable f;
    decode::SplitFields(testing::Sentence(body), f);
    const auto reply = decode::DecodeReply(f);
    if (!reply) return "(no reply)";
    replies_.Show(*reply);
    return ui_.Text(Control::EpoStatusLabel);
  }

  testing::FakeUi ui_;
  RecordingPort port_;
  LocalTime now_{2008, 11, 23, 12, 0, 0, 0};  // Sunday noon of GPS week 1507, zone UTC
  view::EpoView view_{ui_, [this] { return now_; }, 0.0f, [](const Failure&) {}};
  view::ReplyView replies_{ui_, view_};
  session::ConfigButtons buttons_{ui_, port_, view_};
};

TEST_F(EpoStatus, StatusTexts) {
  // The count is matched as text: "0" means no data, but "00" takes the long form. 28 and 56 give
  // the short line, 27 the update notice. In the last row the empty fields read as week 0, second
  // 0, which is 6 January 1980.
  const std::pair<const char*, const char*> cases[] = {
      {"PMTK707,0,0,0,0,0", "NO EPO Data!"},
      {"PMTK707,56,1507,0,1507,583200", "Remained 6 Days 6 Hours."},
      {"PMTK707,28,1507,0,1507,583200,1507,43200", "Remained 6 Days 6 Hours."},
      {"PMTK707,28,1500,0,1506,583200", "Remained 0 Days 0 Hours."},
      {"PMTK707,27,1507,0,1507,561600",
       "11/23/08 00:00:00 to 11/29/08 12:00:00\n Remained 6 Days 0 Hours.\n"
       "(EPO data update is not completely. Please update again.)"},
      {"PMTK707,00,1507,21600,1507,43200",
       "11/23/08 06:00:00 to 11/23/08 12:00:00\n Remained 0 Days 0 Hours.\n"
       "(EPO data update is not completely. Please update again.)"},
      {"PMTK707,x,,,,",
       "01/06/80 00:00:00 to 01/06/80 00:00:00\n Remained 0 Days 0 Hours.\n"
       "(EPO data update is not completely. Please update again.)"},
  };
  for (const auto& [body, text] : cases) EXPECT_EQ(Show(body), text) << body;
}

TEST_F(EpoStatus, QuerySendsItsThirteenBytes) {
  buttons_.Send(protocol::Stored::QueryEpoStatus);
  EXPECT_EQ(port_.writes, std::vector<std::string>{"$PMTK607*33\r\n"});
}

TEST_F(EpoStatus, ResetAsksFirst) {
  ui_.SetText(Control::EpoStatusLabel, "before");
  ui_.ScriptAnswer(ui::Answer::No);
  buttons_.EraseEpo();
  EXPECT_TRUE(port_.writes.empty());
  EXPECT_EQ(ui_.Text(Control::EpoStatusLabel), "before");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, "Clear The EPO Data ?");
  EXPECT_EQ(ui_.Messages()[0].title, "AGPS Message");
  EXPECT_EQ(ui_.Messages()[0].buttons, ui::Buttons::YesNo);
  EXPECT_EQ(ui_.Messages()[0].icon, ui::Icon::None);

  ui_.ScriptAnswer(ui::Answer::Yes);
  buttons_.EraseEpo();
  EXPECT_EQ(port_.writes, std::vector<std::string>{"$PMTK127*36\r\n"});
  EXPECT_EQ(ui_.Text(Control::EpoStatusLabel), "Cleaned EPO Data ");
}

}  // namespace
}  // namespace quelmar::agps
