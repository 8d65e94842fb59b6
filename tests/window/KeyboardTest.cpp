// The window without a mouse: the tab order in each view, Ctrl+Tab between the views, Alt+F4,
// Escape on every kind of box, Space on every button, and the focus ring on the face buttons.
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "WindowFixture.h"
#include "ui/Message.h"

using namespace quelmar;
using testing::ShowsFace;
using testing::Window;
using ui::Control;
using window::FaceButton;

namespace {

// Object names, as the focus chain reports the controls.
QString Name(Control c) {
  // The bare pointer carries no length, so the conversion reads up to the terminating null.
  return QString::fromLatin1(ui::ObjectName(c).data());
}

QStringList Names(std::initializer_list<Control> controls) {
  QStringList names;
  for (Control c : controls) names << Name(c);
  return names;
}

// With nothing focused the result is a placeholder, so a comparison fails with a readable text and
// no null pointer is followed.
QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
}

// Activation is asynchronous: the wait runs the event loop until the window is active or the time
// is up. Until then QApplication::focusWidget() can be null, so tests check this before they use
// Press or FocusName.
[[nodiscard]] bool Activate(Window& w) {
  w.form.activateWindow();
  return QTest::qWaitForWindowActive(&w.form);
}

// The key goes to whichever widget holds the focus, not to a named one, so the window must be
// active and a control focused.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

// The controls Tab visits from the focused one until it comes back to it.
QStringList TabCycle(Qt::Key key) {
  // The result begins with the starting control and does not repeat it at the end: with the stops
  // A, B, C and the focus on A, three presses return {A, B, C} and leave the focus on A again.
  const QString start = FocusName();
  QStringList visited{start};
  for (int i = 0; i < 100; ++i) {
    Press(key);
    if (FocusName() == start) return visited;
    visited << FocusName();
  }
  // Reached when 100 presses never return to the start, for instance when a control keeps the key
  // for itself. The list then has 102 entries and its last one explains the failed comparison.
  visited << QStringLiteral("(no way back)");
  return visited;
}

// The link-on state of the controls, without a receiver.
void EnableCommands(Window& w) {
  // Tab passes over disabled widgets, so this also lengthens the tab order. The face buttons are
  // not QPushButtons and stay as they are.
  for (auto* button : w.form.findChildren<QPushButton*>()) button->setEnabled(true);
}

// The stops that close the tab order in both views, after the view's own controls.
const QStringList kFrame =
    Names({Control::MinimiseButton, Control::CloseButton, Control::StatusTab, Control::SetupTab});

}  // namespace

// Each test builds its own Window, so a closed window, a changed view or a moved focus does not
// reach the next test. The slots ending in _data supply the rows for the test of the same name.
class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  void tabFollowsTheReadingOrderOfTheViewShown_data() {
    QTest::addColumn<bool>("linkOn");
    QTest::addColumn<bool>("setup");
    QTest::addColumn<QStringList>("order");
    const QStringList position =
        Names({Control::DateBox, Control::LatitudeBox, Control::FixModeBox, Control::SbasBox,
               Control::TimeBox, Control::LongitudeBox, Control::SpeedBox, Control::PdopBox,
               Control::AltitudeBox, Control::FixTimeBox});
    // At start the Setup view lies under the Status view: Tab never reaches its controls. A
    // group of radio buttons is one stop, as Qt makes it.
    QTest::newRow("Status view at start")
        << false << false
        << Names({Control::BaudBox, Control::PortBox, Control::LinkButton, Control::SentenceEcho}) +
               position + kFrame;
    // The three restart buttons come in between the echo and the position boxes, 21 stops instead
    // of 18: without a link they are disabled and Tab skips them.
    QTest::newRow("Status view, link on")
        << true << false
        << Names({Control::BaudBox, Control::PortBox, Control::LinkButton, Control::SentenceEcho,
                  Control::HotRestartButton, Control::WarmRestartButton,
                  Control::ColdRestartButton}) +
               position + kFrame;
    QTest::newRow("Setup view, link on")
        << true << true
        << Names({Control::GllRateBox,          Control::RmcRateBox,
                  Control::VtgRateBox,          Control::GgaRateBox,
                  Control::GsaRateBox,          Control::GsvRateBox,
                  Control::ZdaRateBox,          Control::MchnRateBox,
                  Control::DefaultOutputButton, Control::QueryOutputButton,
                  Control::ConfirmOutputButton, Control::FixRateBox,
                  Control::QueryFixRateButton,  Control::SetFixRateButton,
                  Control::QueryDgpsButton,     Control::DgpsChoiceOn,
                  Control::SetDgpsButton,       Control::QueryEpoButton,
                  Control::UpdateEpoButton,     Control::EraseEpoButton,
                  Control::StartLogButton,      Control::StopLogButton,
                  Control::QueryFirmwareButton}) +
               kFrame;
  }

  void tabFollowsTheReadingOrderOfTheViewShown() {
    QFETCH(bool, linkOn);
    QFETCH(bool, setup);
    QFETCH(QStringList, order);
    Window w;
    if (linkOn) EnableCommands(w);
    // The view has to change before the focus is set, as a control in a hidden panel cannot take
    // it.
    if (setup) w.Get<FaceButton>(Control::SetupTab).click();
    QVERIFY(Activate(w));
    // The focus starts on the view's first control, and Shift+Tab goes the same way back.
    w.Get<QWidget>(order.first().toStdString()).setFocus();
    QCOMPARE(TabCycle(Qt::Key_Tab), order);
    // The way back keeps the first control in front and reverses the rest: A, B, C becomes A, C,
    // B. The forward walk ended on the first control, so the second one starts there too.
    QStringList back = order.mid(1);
    std::reverse(back.begin(), back.end());
    QCOMPARE(TabCycle(Qt::Key_Backtab), QStringList{order.first()} + back);
  }

  void theFocusStartsOnTheFirstControlOfTheStatusView() {
    Window w;
    QVERIFY(Activate(w));
    QCOMPARE(FocusName(), Name(Control::BaudBox));
  }

  void ctrlTabShowsTheOtherViewFromAnyControl_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("edit, Ctrl+Tab") << Name(Control::DateBox) << int(Qt::ControlModifier);
    QTest::newRow("port box, Ctrl+Tab") << Name(Control::PortBox) << int(Qt::ControlModifier);
    QTest::newRow("memo, Ctrl+Tab") << Name(Control::SentenceEcho) << int(Qt::ControlModifier);
    QTest::newRow("tab, Ctrl+Shift+Tab")
        << Name(Control::StatusTab) << int(Qt::ControlModifier | Qt::ShiftModifier);
  }

  void ctrlTabShowsTheOtherViewFromAnyControl() {
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    const auto keys = Qt::KeyboardModifiers::fromInt(modifiers);
    // Qt reports Tab with Shift held as Key_Backtab, so the Shift row has to send that key along
    // with its modifiers.
    const int key = keys.testFlag(Qt::ShiftModifier) ? Qt::Key_Backtab : Qt::Key_Tab;
    Window w;
    QVERIFY(Activate(w));
    w.Get<QWidget>(focus.toStdString()).setFocus();
    auto& status = w.Get<FaceButton>(Control::StatusTab);
    auto& setup = w.Get<FaceButton>(Control::SetupTab);

    // With two views, forward and backward both lead to the other one, so one set of expectations
    // serves every row.
    Press(key, keys);
    QVERIFY(w.Get<QWidget>(Control::SetupPanel).isVisible());
    QVERIFY(w.Get<QWidget>(Control::StatusPanel).isHidden());
    QVERIFY(ShowsFace(status, "SSS01") && ShowsFace(setup, "SSS04"));
    QCOMPARE(FocusName(), Name(Control::GllRateBox));

    Press(key, keys);
    QVERIFY(w.Get<QWidget>(Control::StatusPanel).isVisible());
    QVERIFY(w.Get<QWidget>(Control::SetupPanel).isHidden());
    QVERIFY(ShowsFace(status, "SSS02") && ShowsFace(setup, "SSS03"));
    // The focus goes to the view's first control, not back to the one that had it before: the row
    // that began on DateBox ends on BaudBox too.
    QCOMPARE(FocusName(), Name(Control::BaudBox));
  }

  void altF4ClosesTheWindowAsItsCloseButtonDoes() {
    Window w;
    QVERIFY(Activate(w));
    Press(Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!w.form.isVisible());
    // Closing ran WindowDestroyed: the faces are released.
    w.form.Ui().SetFace(ui::Control::StatusTab, ui::Face::SSS01);
    // The form object outlives its closing, so it can still be asked for a face; a null one shows
    // that the pictures are gone.
    QVERIFY(w.Get<FaceButton>(Control::StatusTab).face().isNull());
  }

  void escapeClosesEveryBox_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("ownerless");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK box") << int(ui::Buttons::Ok) << false << int(ui::Answer::Ok);
    QTest::newRow("question") << int(ui::Buttons::YesNo) << false << int(ui::Answer::No);
    QTest::newRow("owner-less box") << int(ui::Buttons::Ok) << true << int(ui::Answer::Ok);
  }

  void escapeClosesEveryBox() {
    QFETCH(int, buttons);
    QFETCH(bool, ownerless);
    QFETCH(int, answer);
    Window w;
    bool escaped = false;
    // The handler is set up before the box is shown, because ShowMessage returns only once there
    // is an answer. The flag proves that the key itself closed the box.
    testing::WhenOpen<QMessageBox>([&](QMessageBox& box) {
      QTest::keyClick(&box, Qt::Key_Escape);
      escaped = box.isHidden();
    });
    const ui::Answer given = w.form.Ui().ShowMessage(
        {"Set Failed!", "Error", ui::Icon::None, static_cast<ui::Buttons>(buttons), "", ownerless});
    QVERIFY(escaped);
    QCOMPARE(int(given), answer);
  }

  void escapeCancelsTheSaveDialog() {
    Window w;
    bool escaped = false;
    // As with the message boxes, the handler must be waiting before the call; a cancelled dialog
    // gives no file name.
    testing::WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
      QTest::keyClick(&dialog, Qt::Key_Escape);
      escaped = dialog.isHidden();
    });
    QCOMPARE(w.form.Ui().ShowSaveDialog(ui::Control::LogFileDialog), std::nullopt);
    QVERIFY(escaped);
  }

  // Qt's own push buttons and the face buttons alike: what a click does, Space does.
  void spaceClicksEveryButton() {
    Window w;
    EnableCommands(w);
    QVERIFY(Activate(w));
    QStringList silent;
    for (QAbstractButton* button : w.form.findChildren<QAbstractButton*>()) {
      if (qobject_cast<QPushButton*>(button) == nullptr && !qobject_cast<FaceButton*>(button))
        continue;  // the check boxes and radio buttons toggle with Space as Qt's own do
      // Only the key's effect counts here, not the handlers'.
      QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
      // The spy is itself a connection to clicked, so it must come after the disconnect, which
      // would remove it as well. With its handlers still attached, the close button would end the
      // window in the middle of the loop.
      QSignalSpy clicked(button, &QAbstractButton::clicked);
      button->setFocus(Qt::TabFocusReason);
      Press(Qt::Key_Space);
      // Exactly one click counts. A button that refuses the focus is listed too, since its Space
      // goes elsewhere, and collecting the names reports all failures at once.
      if (clicked.count() != 1) silent << button->objectName();
    }
    QCOMPARE(silent, QStringList{});
  }

  void spaceOnAFaceButtonDoesWhatItsClickDoes() {
    Window w;
    QVERIFY(Activate(w));
    w.Get<FaceButton>(Control::SetupTab).setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    QVERIFY(w.Get<QWidget>(Control::SetupPanel).isVisible() &&
            w.Get<QWidget>(Control::StatusPanel).isHidden());
    w.Get<FaceButton>(Control::StatusTab).setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    QVERIFY(w.Get<QWidget>(Control::StatusPanel).isVisible() &&
            w.Get<QWidget>(Control::SetupPanel).isHidden());
    w.Get<FaceButton>(Control::MinimiseButton).setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    // The window system minimises in its own time, hence the retrying check. The window must then
    // be restored and activated again before another key can reach it.
    QTRY_VERIFY(w.form.isMinimized());
    w.form.showNormal();
    QVERIFY(Activate(w));
    // The close button comes last, as nothing can be focused once the window is gone.
    w.Get<FaceButton>(Control::CloseButton).setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    QVERIFY(!w.form.isVisible());
  }

  // A light ring inside a dark one, in the part of the button that shows, only while focused.
  void aFocusedFaceButtonShowsARing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QPoint>("ring");  // a point of the inner ring, in the button
    QTest::newRow("Setup tab") << Name(Control::SetupTab) << QPoint(30, 2);
    QTest::newRow("close") << Name(Control::CloseButton) << QPoint(1, 7);
  }

  void aFocusedFaceButtonShowsARing() {
    QFETCH(QString, button);
    QFETCH(QPoint, ring);
    Window w;
    QVERIFY(Activate(w));
    auto& face = w.Get<FaceButton>(button.toStdString());
    // The whole form is drawn and the point mapped into it, so a ring covered by another widget
    // would not count. Each channel must exceed 230: (231, 231, 231) is light, (230, 255, 255) is
    // not.
    const auto light = [&] {
      const QColor colour = w.form.grab().toImage().pixelColor(face.mapTo(&w.form, ring));
      return colour.red() > 230 && colour.green() > 230 && colour.blue() > 230;
    };
    // The dark reading before the focus arrives shows that the light pixel comes from the ring and
    // not from the button's picture.
    QVERIFY(!light());
    face.setFocus(Qt::TabFocusReason);
    QVERIFY(light());
    w.Get<QWidget>(Control::DateBox).setFocus(Qt::TabFocusReason);
    QVERIFY(!light());
  }
};

// The macro's main creates the QApplication before any slot runs. The include after it is needed
// because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
