// The window as a client of a Weston compositor (run by on-weston): it shows without decorations
// of its own, a press on the title bar starts the compositor's move, and the boxes come up.
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "WindowFixture.h"
#include "session/ErrorDisplay.h"
#include "text/Result.h"
#include "window/PressWatcher.h"

using namespace quelmar;
using testing::Window;
using ui::Control;

namespace {

// Warnings of the Wayland plugin (a refused request, a protocol error) fail the test that caused
// them; Qt Test would only print them.
QStringList& Complaints() {
  static QStringList complaints;
  return complaints;
}

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg) Complaints() << message;
  qt_message_output(type, context, message);  // NOLINT: Qt's own default output
}

// Where Weston's kiosk shell puts the window: in the middle of its output, which lies at the
// top-left corner of the X display (no window manager there).
QPoint OnTheDisplay(const QWidget& form, QPoint inWindow) {
  const QStringList output = qEnvironmentVariable("QUELMAR_WESTON_OUTPUT").split('x');
  const QSize size(output.value(0).toInt(), output.value(1).toInt());
  return QPoint((size.width() - form.width()) / 2, (size.height() - form.height()) / 2) + inWindow;
}

bool Pointer(const QStringList& arguments) {
  return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

}  // namespace

class WaylandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    window::PrepareApplication();
    qInstallMessageHandler(Collect);
  }

  void init() { Complaints().clear(); }
  void cleanup() { QCOMPARE(Complaints(), QStringList{}); }

  void theWindowShowsWithoutDecorationsOfItsOwn() {
    Window w;  // waits until the compositor has shown it
    QVERIFY(w.form.windowHandle()->isExposed());
    QCOMPARE(w.form.size(), QSize(648, 459));
    QCOMPARE(w.form.windowHandle()->frameMargins(), QMargins());
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Quelmar v2.0.17"));
    // It draws and answers as on X11.
    QTest::mouseClick(&w.Get<window::FaceButton>(Control::SetupTab), Qt::LeftButton);
    QVERIFY(w.Get<QWidget>(Control::SetupPanel).isVisible() &&
            w.Get<QWidget>(Control::StatusPanel).isHidden());
  }

  // A press made up inside the program carries no press of the compositor's to start a move
  // from: the window stays where it is, and nothing complains.
  void aMadeUpPressOnTheTitleBarRunsWithoutError() {
    Window w;
    auto& title = w.Get<QWidget>(Control::DragArea);
    QTest::mousePress(&title, Qt::LeftButton, {}, QPoint(100, 15));
    QTest::mouseRelease(&title, Qt::LeftButton, {}, QPoint(100, 15));
    QTest::qWait(100);
    QVERIFY(w.form.windowHandle()->isExposed());
  }

  // A real press, delivered by the compositor's own pointer, starts the compositor's move.
  void theTitleBarDragStartsTheCompositorsMove() {
    if (!qEnvironmentVariableIsSet("QUELMAR_WESTON_POINTER"))
      QSKIP("this compositor has no pointer (on-weston --pointer gives it one)");
    Window w;
    auto* drag = w.Get<QWidget>(Control::DragArea).findChild<window::PressWatcher*>();
    QVERIFY(drag != nullptr);
    QSignalSpy pressed(drag, &window::PressWatcher::pressed);
    bool moving = false;
    // After the program's own handler has asked for the move, the same request for the same
    // press must be accepted: Qt sends it only with the seat and the press to refer to.
    connect(drag, &window::PressWatcher::pressed, &w.form,
            [&] { moving = w.form.windowHandle()->startSystemMove(); });

    // The compositor puts the window in place a moment after showing it: point at the title bar
    // until it is under the pointer.
    const QPoint at = OnTheDisplay(w.form, QPoint(100, 15));
    auto& title = w.Get<QWidget>(Control::DragArea);
    for (int step = 0; step < 50 && !title.underMouse(); ++step) {
      QVERIFY(Pointer({"mousemove", QString::number(at.x() + step % 2), QString::number(at.y())}));
      QTest::qWait(100);
    }
    QVERIFY(title.underMouse());
    QVERIFY(Pointer({"mousedown", "1"}));
    QTRY_COMPARE(pressed.count(), 1);
    QVERIFY(Pointer({"mousemove", QString::number(at.x() + 40), QString::number(at.y() + 30)}));
    QVERIFY(Pointer({"mouseup", "1"}));
    QVERIFY(moving);
    QTest::qWait(200);
    QVERIFY(w.form.windowHandle()->isExposed());
  }

  void theBoxesAppear() {
    Window w;
    bool shown = false;
    QString title, text;
    testing::AnswerNextBox([&](QMessageBox& box) {
      shown = QTest::qWaitForWindowExposed(&box);
      title = box.windowTitle();
      text = box.text();
    });
    session::ShowFailure(w.form.Ui(), {"Open ComPort failed.", ""});
    QVERIFY(shown);
    QCOMPARE(title, QStringLiteral("Quelmar v2.0.17"));
    QCOMPARE(text, QStringLiteral("Open ComPort failed."));

    // A box without an owner is a window of its own beside the main window.
    shown = false;
    testing::AnswerNextBox([&](QMessageBox& box) { shown = QTest::qWaitForWindowExposed(&box); });
    w.form.Ui().ShowMessage({"Send ok", "Send ok", ui::Icon::None, ui::Buttons::Ok, "", true});
    QVERIFY(shown);
    QVERIFY(w.form.windowHandle()->isExposed());
  }
};

QTEST_MAIN(WaylandTest)
#include "WaylandTest.moc"
