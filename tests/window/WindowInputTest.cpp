// The window driven as a user drives it: keys, mouse events on the tabs and title-bar buttons,
// and a handler that fails.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "WindowFixture.h"
#include "session/ErrorDisplay.h"

// Sends keys, clicks and enter or leave events to the widgets of a real window and checks what
// follows: clicks counted, button faces, visible panels, and the texts of boxes and menus. Each
// test builds its own Window, so nothing carries over between tests or data rows. Where a box or
// menu is expected, its handler is registered first, because the call that opens it may not return
// until it closes. Control is declared as a metatype so that it can be a data column.
Q_DECLARE_METATYPE(quelmar::ui::Control)

using namespace quelmar;
using testing::ShowsFace;
using testing::Window;
using ui::Control;
using window::FaceButton;

namespace {

// sendEvent delivers the event before it returns, so a test can check the face on the next line
// without waiting, and the real pointer stays where it is.
void Enter(QWidget& widget) {
  QEnterEvent enter(QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)),
                    widget.mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(&widget, &enter);
}

void Leave(QWidget& widget) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&widget, &leave);
}

// Puts the focus on `target` in the active window and presses `key` there.
[[nodiscard]] bool PressOn(Window& w, QWidget& target, Qt::Key key = Qt::Key_Return) {
  // The window must be active first: in an inactive window setFocus only marks the widget that
  // will get the focus later, and focusWidget() would not be the target.
  w.form.activateWindow();
  if (!QTest::qWaitForWindowActive(&w.form)) return false;
  target.setFocus();
  // A composite control may leave the focus with an inner widget, so a descendant of the target
  // counts too; hasFocus also covers a focus proxy.
  const auto focused = [&] {
    return target.isAncestorOf(QApplication::focusWidget()) || target.hasFocus();
  };
  if (!QTest::qWaitFor(focused)) return false;
  // The key goes to whichever widget holds the focus, as from a keyboard, and not directly to the
  // target.
  QTest::keyClick(QApplication::focusWidget(), key);
  return true;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data supplies
// the rows for the test of the same name without that ending.
class WindowInputTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  void enterClicksTheDefaultButton_data() {
    QTest::addColumn<Control>("focus");
    // False means that Enter must not reach Confirm from that control, even though Confirm is
    // enabled.
    QTest::addColumn<bool>("clicksConfirm");
    QTest::newRow("rate box") << Control::GllRateBox << true;
    QTest::newRow("port box") << Control::PortBox << true;
    QTest::newRow("edit") << Control::DateBox << true;
    QTest::newRow("radio button") << Control::DgpsChoiceOn << true;
    QTest::newRow("push button") << Control::LinkButton << false;
    QTest::newRow("memo") << Control::SentenceEcho << false;
  }

  void enterClicksTheDefaultButton() {
    QFETCH(Control, focus);
    QFETCH(bool, clicksConfirm);
    Window w;
    auto& confirm = w.Get<QPushButton>(Control::ConfirmOutputButton);
    // Confirm starts disabled in a new window, which the next test relies on, so it is enabled by
    // hand here.
    confirm.setEnabled(true);
    QSignalSpy confirmed(&confirm, &QPushButton::clicked);
    QVERIFY(PressOn(w, w.Get<QWidget>(focus)));
    QCOMPARE(confirmed.count(), clicksConfirm ? 1 : 0);
  }

  void enterClicksNothingWhileTheDefaultButtonIsDisabledOrHidden() {
    Window w;
    auto& confirm = w.Get<QPushButton>(Control::ConfirmOutputButton);
    QSignalSpy confirmed(&confirm, &QPushButton::clicked);
    // Key_Enter is the keypad's key, while PressOn sends Key_Return by default; between them the
    // two presses cover both keys.
    QVERIFY(PressOn(w, w.Get<QComboBox>(Control::FixRateBox), Qt::Key_Enter));
    confirm.setEnabled(true);
    // Confirm is now enabled but hidden along with its panel. The focus goes to the baud box,
    // which lies outside that panel, since a hidden control cannot take it.
    w.Get<QWidget>(Control::SetupPanel).hide();
    QVERIFY(PressOn(w, w.Get<QComboBox>(Control::BaudBox)));
    QCOMPARE(confirmed.count(), 0);
  }

  void aFocusedPushButtonTakesEnterItself() {
    Window w;
    auto& query = w.Get<QPushButton>(Control::QueryOutputButton);
    query.setEnabled(true);
    QSignalSpy queried(&query, &QPushButton::clicked);
    QVERIFY(PressOn(w, query));
    QCOMPARE(queried.count(), 1);
  }

  void tabClicksSwitchTheViews() {
    Window w;
    auto& status = w.Get<FaceButton>(Control::StatusTab);
    auto& setup = w.Get<FaceButton>(Control::SetupTab);
    QTest::mouseClick(&setup, Qt::LeftButton);
    QVERIFY(w.Get<QWidget>(Control::StatusPanel).isHidden());
    QVERIFY(w.Get<QWidget>(Control::SetupPanel).isVisible());
    // SSS02 and SSS04 are the faces of the chosen tab, SSS01 and SSS03 those of the other, so one
    // click changes both tabs.
    QVERIFY(ShowsFace(status, "SSS01"));
    QVERIFY(ShowsFace(setup, "SSS04"));
    QTest::mouseClick(&status, Qt::LeftButton);
    QVERIFY(w.Get<QWidget>(Control::StatusPanel).isVisible());
    QVERIFY(w.Get<QWidget>(Control::SetupPanel).isHidden());
    QVERIFY(ShowsFace(status, "SSS02"));
    QVERIFY(ShowsFace(setup, "SSS03"));
  }

  void tabFacesFollowTheMouse() {
    Window w;
    auto& status = w.Get<FaceButton>(Control::StatusTab);
    auto& setup = w.Get<FaceButton>(Control::SetupTab);
    // Status is the chosen tab in a new window, so it lights up as SSS07 and returns to SSS02;
    // Setup is not chosen and goes from SSS06 back to SSS03.
    Enter(status);
    QVERIFY(ShowsFace(status, "SSS07"));
    Leave(status);
    QVERIFY(ShowsFace(status, "SSS02"));
    Enter(setup);
    QVERIFY(ShowsFace(setup, "SSS06"));
    Leave(setup);
    QVERIFY(ShowsFace(setup, "SSS03"));

    // Pressed on the Setup tab, released off it: no click, the view stays.
    QTest::mousePress(&setup, Qt::LeftButton);
    QVERIFY(ShowsFace(setup, "SSS04"));
    QTest::mouseRelease(&setup, Qt::LeftButton, {}, QPoint(200, 10));
    QVERIFY(ShowsFace(setup, "SSS03"));
    // Both panels are visible until a tab is first clicked. A click on Setup would have hidden the
    // Status panel, so its being visible shows that none was counted.
    QVERIFY(w.Get<QWidget>(Control::SetupPanel).isVisible() &&
            w.Get<QWidget>(Control::StatusPanel).isVisible());

    // A right-button click shows the pressed face and selects nothing.
    QTest::mousePress(&setup, Qt::RightButton);
    QVERIFY(ShowsFace(setup, "SSS04"));
    QTest::mouseRelease(&setup, Qt::RightButton);
    QVERIFY(ShowsFace(setup, "SSS03"));
    QVERIFY(w.Get<QWidget>(Control::StatusPanel).isVisible());
  }

  void titleButtonsLightUpMinimiseAndClose() {
    Window w;
    auto& minimise = w.Get<FaceButton>(Control::MinimiseButton);
    auto& close = w.Get<FaceButton>(Control::CloseButton);
    QTest::mouseMove(&close, QPoint(10, 5));
    // The pointer's move may take effect only once events are processed, so the face is polled;
    // the Leave sent below acts at once.
    QTRY_VERIFY(ShowsFace(close, "START1"));
    Leave(close);
    QVERIFY(ShowsFace(close, "START"));
    QTest::mousePress(&minimise, Qt::RightButton);
    QVERIFY(ShowsFace(minimise, "MINI1"));
    // The button is still down when the pointer leaves, and the normal face must return all the
    // same.
    Leave(minimise);
    QVERIFY(ShowsFace(minimise, "MINI"));

    QTest::mouseClick(&minimise, Qt::LeftButton);
    QTRY_VERIFY(w.form.isMinimized());
    // Restored so that the close button is clicked on an open window. Closing comes last because
    // it releases the faces the earlier checks need.
    w.form.showNormal();
    QTest::mouseClick(&close, Qt::LeftButton);
    QVERIFY(!w.form.isVisible());
    // Closing ran WindowDestroyed: the faces are released.
    w.form.Ui().SetFace(ui::Control::StatusTab, ui::Face::SSS01);
    // The face stays null although SetFace has just asked for SSS01: after the release it is not
    // loaded again.
    QVERIFY(w.Get<FaceButton>(Control::StatusTab).face().isNull());
  }

  // Typed as a user types, ended with Enter, then On: the text stays as typed and is what On reads.
  void typedPortTextIsWhatOnReads_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("detail");
    QTest::newRow("other case") << "COM3"
                                << "Com Port Error!"
                                << "";
    QTest::newRow("no number") << "Com"
                               << "Com Port Error!"
                               << "";
    // Com01 has the prefix and a number, so it passes the check that stops the other two rows and
    // fails only when opened. Printed with %d, its number 1 would give Com1, not Com01.
    QTest::newRow("not as %d prints it") << "Com01"
                                         << "Open ComPort failed."
                                         << "Com01: no device has that name";
  }

  void typedPortTextIsWhatOnReads() {
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QString, detail);
    Window w;
    auto& port = w.Get<QComboBox>(Control::PortBox);
    QVERIFY(PressOn(w, port, Qt::Key_End));
    // Selects the text already in the box so that the typing replaces it.
    QTest::keyClick(port.lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(port.lineEdit(), typed);
    QTest::keyClick(port.lineEdit(), Qt::Key_Return);
    // Completion or a match with a list entry in another case would have changed the text by now.
    QCOMPARE(port.currentText(), typed);
    QString shown, shownDetail;
    testing::AnswerNextBox([&](QMessageBox& box) {
      shown = box.text();
      shownDetail = box.detailedText();
    });
    QTest::mouseClick(&w.Get<QPushButton>(Control::LinkButton), Qt::LeftButton);
    QCOMPARE(shown, error);
    // An empty detail in the row means it is not compared; otherwise only its beginning must
    // match.
    QVERIFY2(detail.isEmpty() || shownDetail.startsWith(detail), qPrintable(shownDetail));
    QCOMPARE(port.currentText(), typed);
    // The button reads Off while the link is on, so On shows that the failed attempt left the link
    // off.
    QCOMPARE(w.Get<QPushButton>(Control::LinkButton).text(), QStringLiteral("On"));
  }

  void typedBaudTextStaysAsTyped() {
    Window w;
    auto& baud = w.Get<QComboBox>(Control::BaudBox);
    QVERIFY(PressOn(w, baud, Qt::Key_End));
    QTest::keyClick(baud.lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(baud.lineEdit(), "1");
    QTest::keyClick(baud.lineEdit(), Qt::Key_Return);
    // A rate may begin with 1, so a box that completed its text would hold more than was typed.
    QCOMPARE(w.form.Ui().Text(ui::Control::BaudBox), "1");
  }

  // The estimate's context menu names the rate the output fits under; off, it cannot be chosen.
  void estimateMenuOffersTheRateThatFits() {
    Window w;
    QTest::mouseClick(&w.Get<FaceButton>(Control::SetupTab), Qt::LeftButton);
    w.ChooseLargestLoad();
    auto& estimate = w.Get<QLabel>(Control::LoadPercent);
    QStringList shown;
    // Starts as true so that the last check fails if the menu never opens.
    bool enabled = true;
    testing::WhenOpen<QMenu>([&](QMenu& menu) {
      for (const QAction* action : menu.actions()) {
        if (!action->isVisible()) continue;
        shown << action->text();
        // Keeps the state of the last visible action; the comparison with a one-entry list below
        // ensures that it is the only one.
        enabled = action->isEnabled();
      }
      // Closes the menu so that a sendEvent waiting on it can return.
      menu.close();
    });
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(2, 2),
                           estimate.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&estimate, &open);
    QCOMPARE(shown, QStringList{QStringLiteral("Set the receiver to 57600 baud")});
    QVERIFY(!enabled);
  }

  void aHandlerErrorIsShownAndTheWindowGoesOn() {
    Window w;
    QString title, text, detail;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Copied out while the box is open, since it may be gone afterwards. The starting values
    // differ from those expected, so a box that never appears fails the test.
    QWidget* owner = nullptr;
    testing::AnswerNextBox([&](QMessageBox& box) {
      title = box.windowTitle();
      text = box.text();
      detail = box.detailedText();
      icon = box.icon();
      owner = box.parentWidget();
    });
    // The failure is reported directly, without a handler that really fails: the first string
    // becomes the box's text, the second its detailed text.
    session::ShowFailure(w.form.Ui(), {"Open ComPort failed.", "/dev/ttyUSB0: Permission denied"});
    QCOMPARE(title, QStringLiteral("Quelmar v2.0.17"));
    QCOMPARE(text, QStringLiteral("Open ComPort failed."));
    QCOMPARE(detail, QStringLiteral("/dev/ttyUSB0: Permission denied"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(owner, &w.form);

    // Whatever the failed handler did stays done, and every control works as before.
    QTest::mouseClick(&w.Get<FaceButton>(Control::SetupTab), Qt::LeftButton);
    QVERIFY(w.Get<QWidget>(Control::SetupPanel).isVisible());
    QVERIFY(w.Get<QWidget>(Control::StatusPanel).isHidden());
  }
};

QTEST_MAIN(WindowInputTest)
#include "WindowInputTest.moc"
