/*
 * Checks how the window's frame behaves: which face a tab or title button shows, which view is
 * selected, and when the window is moved, minimised or closed. The face rule for tabs is first
 * tested as a pure function over a table; the later tests drive a Program through its event
 * handlers and read the outcome back from a FakeUi. That fake holds the faces, panel visibility
 * and recorded window calls, so no real window is needed. WindowCreated has to run before the
 * handlers, as the fixture's constructor arranges.
 */
#include <gtest/gtest.h>

#include "FakeUi.h"
#include "session/Program.h"

namespace quelmar::session {
namespace {

using ui::Control;
using ui::Face;
using view::MouseButton;
using view::TabEvent;
using view::TabFace;
using view::View;

TEST(TabFace, EveryEventForEitherTabAndEitherSelection) {
  struct Row {
    View tab;
    TabEvent event;
    View selected;
    Face face;
  };
  // Two tabs, four events and two selections give 16 rows, each combination once. Press shows the
  // tab's selected face whichever view is current, while Release and Leave fall back to the face
  // that matches the selection: for the Status tab SSS02 when selected, SSS01 when not.
  const Row rows[] = {
      {View::Status, TabEvent::Enter, View::Status, Face::SSS07},
      {View::Status, TabEvent::Enter, View::Setup, Face::SSS05},
      {View::Status, TabEvent::Leave, View::Status, Face::SSS02},
      {View::Status, TabEvent::Leave, View::Setup, Face::SSS01},
      {View::Status, TabEvent::Press, View::Status, Face::SSS02},
      {View::Status, TabEvent::Press, View::Setup, Face::SSS02},
      {View::Status, TabEvent::Release, View::Status, Face::SSS02},
      {View::Status, TabEvent::Release, View::Setup, Face::SSS01},
      {View::Setup, TabEvent::Enter, View::Setup, Face::SSS08},
      {View::Setup, TabEvent::Enter, View::Status, Face::SSS06},
      {View::Setup, TabEvent::Leave, View::Setup, Face::SSS04},
      {View::Setup, TabEvent::Leave, View::Status, Face::SSS03},
      {View::Setup, TabEvent::Press, View::Setup, Face::SSS04},
      {View::Setup, TabEvent::Press, View::Status, Face::SSS04},
      {View::Setup, TabEvent::Release, View::Setup, Face::SSS04},
      {View::Setup, TabEvent::Release, View::Status, Face::SSS03},
  };
  for (const Row& row : rows) {
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
    // wrong row, identified by the numbers streamed here.
    EXPECT_EQ(TabFace(row.tab, row.event, row.selected), row.face)
        << "tab " << static_cast<int>(row.tab) << ", event " << static_cast<int>(row.event)
        << ", selected " << static_cast<int>(row.selected);
  }
}

TEST(WindowCreated, EmptiesTheMemoAndLoadsTheFacesInOrder) {
  testing::FakeUi ui;
  // Gives the memo some text first; otherwise the check for an empty memo would pass even if
  // WindowCreated cleared nothing.
  ui.MemoInsertAtCaret(Control::SentenceEcho, "$GPGGA\r\n");
  Program program(ui, Platform{});
  program.WindowCreated();
  EXPECT_EQ(ui.Text(Control::SentenceEcho), "");
  const std::vector<Face> order = {Face::START, Face::START1, Face::MINI,  Face::MINI1,
                                   Face::SSS01, Face::SSS02,  Face::SSS03, Face::SSS04,
                                   Face::SSS05, Face::SSS06,  Face::SSS07, Face::SSS08};
  // The vectors are compared element by element, so a missing, extra or reordered face fails.
  EXPECT_EQ(ui.LoadedFaces(), order);
  program.WindowDestroyed();
  EXPECT_TRUE(ui.LoadedFaces().empty());
}

// Each TEST_F gets a fresh instance, so selection, faces and recorded calls don't carry over
// between tests.
class Frame : public ::testing::Test {
 protected:
  Frame() { program_.WindowCreated(); }

  Face FaceOf(Control button) const { return ui_.FaceOf(button).value(); }

  // Must stay declared before program_, whose initialiser uses it: members are built in
  // declaration order and destroyed in reverse.
  testing::FakeUi ui_;
  Program program_{ui_, Platform{}};
};

TEST_F(Frame, TabClicksSelectTheViewAndSetBothFaces) {
  EXPECT_EQ(program_.Frame().SelectedView(), View::Status);
  program_.SetupTabClick();
  EXPECT_EQ(program_.Frame().SelectedView(), View::Setup);
  EXPECT_FALSE(ui_.Visible(Control::StatusPanel));
  EXPECT_TRUE(ui_.Visible(Control::SetupPanel));
  // With Setup now selected, both tabs rest on the faces the table gives for Leave: SSS01 for the
  // unselected Status tab, SSS04 for Setup.
  EXPECT_EQ(FaceOf(Control::StatusTab), Face::SSS01);
  EXPECT_EQ(FaceOf(Control::SetupTab), Face::SSS04);

  program_.StatusTabClick();
  program_.StatusTabClick();  // the view already shown: the same steps again
  EXPECT_EQ(program_.Frame().SelectedView(), View::Status);
  EXPECT_TRUE(ui_.Visible(Control::StatusPanel));
  EXPECT_FALSE(ui_.Visible(Control::SetupPanel));
  EXPECT_EQ(FaceOf(Control::StatusTab), Face::SSS02);
  EXPECT_EQ(FaceOf(Control::SetupTab), Face::SSS03);
}

TEST_F(Frame, HoverAndPressFollowTheSelectedView) {
  program_.StatusTabMouseEnter();
  EXPECT_EQ(FaceOf(Control::StatusTab), Face::SSS07);
  program_.StatusTabMouseLeave();
  EXPECT_EQ(FaceOf(Control::StatusTab), Face::SSS02);
  program_.SetupTabMouseEnter();
  EXPECT_EQ(FaceOf(Control::SetupTab), Face::SSS06);

  // Pressed, then released off the tab: no click, so the view stays.
  program_.SetupTabMouseDown();
  EXPECT_EQ(FaceOf(Control::SetupTab), Face::SSS04);
  program_.SetupTabMouseUp();
  EXPECT_EQ(FaceOf(Control::SetupTab), Face::SSS03);
  EXPECT_EQ(program_.Frame().SelectedView(), View::Status);
}

TEST_F(Frame, TitleButtonsShowHotFacesAndAct) {
  program_.CloseButtonMouseMove();
  EXPECT_EQ(FaceOf(Control::CloseButton), Face::START1);
  program_.CloseButtonMouseLeave();
  EXPECT_EQ(FaceOf(Control::CloseButton), Face::START);
  // The leave above restored START, so START1 here can only come from the press itself.
  program_.CloseButtonMouseDown();
  EXPECT_EQ(FaceOf(Control::CloseButton), Face::START1);

  program_.MinimiseButtonMouseDown();
  EXPECT_EQ(FaceOf(Control::MinimiseButton), Face::MINI1);
  program_.MinimiseButtonMouseLeave();
  EXPECT_EQ(FaceOf(Control::MinimiseButton), Face::MINI);
  program_.MinimiseButtonMouseMove();
  EXPECT_EQ(FaceOf(Control::MinimiseButton), Face::MINI1);

  program_.MinimiseButtonClick();
  program_.CloseButtonClick();
  // Comparing the whole list also proves that the hovers and presses above recorded no call. The
  // extra parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(ui_.Calls(), (std::vector<std::string>{"MinimizeApplication", "CloseMainWindow"}));
}

TEST_F(Frame, OnlyTheLeftButtonMovesTheWindow) {
  for (MouseButton other : {MouseButton::Right, MouseButton::Middle, MouseButton::Other}) {
    program_.DragAreaMouseDown(other);
  }
  EXPECT_TRUE(ui_.Calls().empty());
  program_.DragAreaMouseDown(MouseButton::Left);
  EXPECT_EQ(ui_.Calls(), std::vector<std::string>{"StartWindowMove"});
}

}  // namespace
}  // namespace quelmar::session
