/*
 * Clicks the command buttons of a running program and compares the bytes that arrive on the
 * receiver's side of the link with the expected sentences. The fixture turns the link on first; a
 * test then sets the controls, clicks through Sent and checks the text, and where it matters the
 * message boxes or the status view as well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "ProgramFixture.h"

namespace quelmar {
namespace {

using namespace std::chrono_literals;
using ui::Control;

// What the handlers put on the link, read on the receiver's side of the pseudo-terminal.
class Commands : public ::testing::Test, protected testing::ProgramFixture {
 protected:
  Commands() {
    // The button's label names the next action, so "Off" confirms that the link is now on.
    Handle([&] { program->LinkButtonClick(); });
    EXPECT_EQ(ui.Text(Control::LinkButton), "Off");
  }
  std::string Sent(Control button, std::size_t expected) {
    Click(button);
    return pty->ReadFor(500ms, expected);
  }
};

TEST_F(Commands, FixedSentences) {
  // The two digits after the asterisk are the XOR of the characters between $ and *. "PMTK" gives
  // 02, and the digits 1, 0, 1 bring it to 32, hence $PMTK101*32.
  const std::pair<Control, std::string> cases[] = {
      {Control::HotRestartButton, "$PMTK101*32\r\n"},
      {Control::WarmRestartButton, "$PMTK102*31\r\n"},
      {Control::ColdRestartButton, "$PMTK103*30\r\n"},
      {Control::DefaultOutputButton, "$PMTK314,-1*04\r\n$PMTK414*33\r\n"},
      {Control::QueryOutputButton, "$PMTK414*33\r\n"},
      {Control::QueryFixRateButton, "$PMTK400*36\r\n"},
      {Control::QueryDgpsButton, "$PMTK401*37\r\n"},
      {Control::QueryFirmwareButton, "$PMTK605*31\r\n"},
  };
  for (const auto& [handler, sentences] : cases) {
    EXPECT_EQ(Sent(handler, sentences.size()), sentences);
    EXPECT_EQ(pty->ReadFor(20ms), "") << "nothing after the line feed";
  }
}

TEST_F(Commands, OutputRatesFromTheRateBoxes) {
  EXPECT_EQ(Sent(Control::ConfirmOutputButton, 58),
            "$PMTK314,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0*28\r\n$PMTK414*33\r\n");
  // The selected index is itself the rate sent: index 1 becomes 1, index 5 becomes 5. The four
  // ones cancel out in the checksum and the five turns 28 into 2D.
  for (Control c :
       {Control::GllRateBox, Control::RmcRateBox, Control::GgaRateBox, Control::GsaRateBox})
    ui.SetSelectedIndex(c, 1);
  ui.SetSelectedIndex(Control::GsvRateBox, 5);
  ui.SetText(Control::ZdaRateBox, "7");  // typed over: no entry selected, counts as 0
  EXPECT_EQ(Sent(Control::ConfirmOutputButton, 58),
            "$PMTK314,1,1,0,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0*2D\r\n$PMTK414*33\r\n");
}

TEST_F(Commands, FixRateWithItsFiveHertzWarning) {
  // The entries tested stand for index + 1 fixes a second, sent as an interval in whole
  // milliseconds: index 4 gives 1000 / 5 = 200, index 2 gives 1000 / 3 = 333.
  ui.SetSelectedIndex(Control::FixRateBox, 4);
  EXPECT_EQ(Sent(Control::SetFixRateButton, 25), "$PMTK300,200,0,0,0,0*2F\r\n");
  EXPECT_TRUE(ui.Messages().empty()) << "5 Hz asks nothing";

  ui.SetSelectedIndex(Control::FixRateBox, 0);
  // Scripted before the click, because the question is asked and answered while the handler runs.
  ui.ScriptAnswer(ui::Answer::No);
  EXPECT_EQ(Sent(Control::SetFixRateButton, 1), "") << "No sends nothing at all";
  ASSERT_EQ(ui.Messages().size(), 1u);
  const ui::Message question = ui.Messages()[0];
  EXPECT_EQ(question.text, "It will turn off 5HZ function,\nAre you still want to do?");
  EXPECT_EQ(question.title, "Warning");
  EXPECT_EQ(question.icon, ui::Icon::None) << "the question names no icon";
  EXPECT_EQ(question.buttons, ui::Buttons::YesNo);

  ui.ScriptAnswer(ui::Answer::Yes);
  EXPECT_EQ(Sent(Control::SetFixRateButton, 26), "$PMTK300,1000,0,0,0,0*1C\r\n");
  ui.SetSelectedIndex(Control::FixRateBox, 2);
  EXPECT_EQ(Sent(Control::SetFixRateButton, 25), "$PMTK300,333,0,0,0,0*2E\r\n");

  // Emptied so that the count below covers the typed rate alone.
  ui.ClearMessages();
  ui.SetText(Control::FixRateBox, "10");
  EXPECT_EQ(Sent(Control::SetFixRateButton, 1), "") << "a typed rate has no interval";
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].buttons, ui::Buttons::Ok);
}

TEST_F(Commands, DgpsSettingSendsModeQueryAndSwitchInOrder) {
  // On sends mode 2 and switch 1, Off sends 0 for both, with the mode query between them each
  // time.
  ui.SetChecked(Control::DgpsChoiceOn, true);
  EXPECT_EQ(Sent(Control::SetDgpsButton, 41), "$PMTK301,2*2E\r\n$PMTK401*37\r\n$PMTK313,1*2E\r\n");
  ui.SetChecked(Control::DgpsChoiceOff, true);
  EXPECT_EQ(Sent(Control::SetDgpsButton, 41), "$PMTK301,0*2C\r\n$PMTK401*37\r\n$PMTK313,0*2F\r\n");
}

TEST_F(Commands, RestartResetsTheStatusViewAndReplaysTheQueries) {
  // Six ticks bring the start-up queries to their end, which the stopped timer confirms; the read
  // then removes their bytes, so that the restart sentence comes first below.
  for (int tick = 0; tick < 6; ++tick) program->QueryTimerTick();
  pty->ReadFor(50ms);
  ASSERT_FALSE(ui.TimerEnabled(Control::QueryTimer));
  for (Control c : {Control::GgaIndicator, Control::GllIndicator, Control::ZdaIndicator,
                    Control::MchnIndicator}) {
    ui.SetChecked(c, true);
  }
  // Values that differ from the reset ones, so that a box left untouched shows up. The fix mode is
  // expected to keep its "3D".
  ui.SetText(Control::FixTimeBox, "42");
  ui.SetText(Control::FixModeBox, "3D");
  ui.SetText(Control::PdopBox, "1.2");
  program->ColdRestartClick();
  EXPECT_EQ(pty->ReadFor(200ms, 13), "$PMTK103*30\r\n");
  const std::pair<Control, const char*> texts[] = {
      {Control::FixTimeBox, "0"},  {Control::SentenceEcho, ""}, {Control::PdopBox, ""},
      {Control::AltitudeBox, "0"}, {Control::SpeedBox, "0"},    {Control::TimeBox, "0"},
      {Control::DateBox, "0"},     {Control::FixModeBox, "3D"},
  };
  for (const auto& [control, text] : texts)
    EXPECT_EQ(ui.Text(control), text) << ObjectName(control);
  EXPECT_FALSE(ui.Checked(Control::GgaIndicator));
  EXPECT_FALSE(ui.Checked(Control::ZdaIndicator));
  EXPECT_TRUE(ui.Checked(Control::MchnIndicator)) << "the MCHN indicator stays";
  EXPECT_TRUE(ui.TimerEnabled(Control::QueryTimer));
  EXPECT_EQ(program->QueryStep(), 0);
  program->QueryTimerTick();
  program->QueryTimerTick();
  EXPECT_EQ(pty->ReadFor(200ms, 13), "$PMTK414*33\r\n") << "on the second tick after the restart";
}

}  // namespace
}  // namespace quelmar
