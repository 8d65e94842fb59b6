// The window under a real window manager (openbox, started by on-xvfb --window-manager), driven
// by the X server's own pointer and keyboard (xdotool, through the XTEST extension): the focus
// after a box and after a view switch, the click after typing into a box, a tap on the title
// bar, and the boxes' titles as the manager frames them. Pictures of two framed boxes go to
// $QUELMAR_SCREENSHOTS.
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "Nmea.h"
#include "WindowFixture.h"

using namespace quelmar;
using testing::Sentence;
using testing::Window;
using ui::Control;

namespace {

bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(5000) || process.exitCode() != 0) return false;
  if (output != nullptr) *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  return true;
}

// xdotool with its arguments, then a moment for the events to arrive.
bool XdoTool(const QStringList& arguments) {
  const bool done = Run(QStringLiteral("xdotool"), arguments);
  QTest::qWait(50);
  return done;
}

// Qt takes a window for active when the manager says so, a moment before the X server sends it
// the keys: a key pressed in between goes elsewhere.
bool HasKeyboard(const QWidget& window) {
  QString focused;
  return Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, &focused) &&
         focused.toULongLong() == window.winId();
}

QString Number(int n) {
  return QString::number(n);
}

// A real click of the X server's pointer at a point of the widget.
bool Click(const QWidget& widget, QPoint at) {
  const QPoint global = widget.mapToGlobal(at);
  return XdoTool({"mousemove", Number(global.x()), Number(global.y())}) && XdoTool({"click", "1"});
}

bool Click(const QWidget& widget) {
  return Click(widget, widget.rect().center());
}

// A property of the window as the X server holds it, after `name = ` or `name(TYPE) = `.
QString Property(WId window, const char* name) {
  QString line;
  if (!Run(QStringLiteral("xprop"),
           {"-id", Number(static_cast<int>(window)), "-notype", QString::fromLatin1(name)}, &line))
    return {};
  const auto equals = line.indexOf(QStringLiteral(" = "));
  return equals < 0 ? QString() : line.mid(equals + 3);
}

QString FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
}

QString Name(Control c) {
  return QString::fromLatin1(ui::ObjectName(c).data(),
                             static_cast<qsizetype>(ui::ObjectName(c).size()));
}

// The window placed and active: the manager has framed it and given it the keyboard.
[[nodiscard]] bool Managed(QWidget& window) {
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window) &&
         QTest::qWaitFor([&] { return !Property(window.winId(), "_NET_FRAME_EXTENTS").isEmpty(); });
}

// What openbox's packaged theme takes of a window's width beside its title's text (its layout
// NLIMC: the icon, the minimise, maximise and close buttons, their paddings and the label's):
// found by narrowing a window until its title lost its last letters (at 160 px for "Send ok").
constexpr int kOpenboxTitleRoom = 112;

}  // namespace

class WindowManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    window::PrepareApplication();
    QString manager;
    QVERIFY2(Run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}, &manager) &&
                 manager.contains(QStringLiteral("window id")),
             "no window manager runs on this display (on-xvfb --window-manager)");
  }

  // Escape on a box gives the focus back to Confirm, which had it; a click on a tab puts it on
  // the first control of the view shown, never on a title-bar button, so Space cannot minimise.
  void theFocusReturnsAfterABoxAndGoesToTheViewShown() {
    Window w;
    QVERIFY(Managed(w.form));
    QVERIFY(Click(w.Get<QWidget>(Control::SetupTab)));
    QTRY_COMPARE(FocusName(), Name(Control::GllRateBox));
    auto& confirm = w.Get<QPushButton>(Control::ConfirmOutputButton);
    w.form.Ui().SetText(Control::LinkButton, "Off");  // as while the link is on
    confirm.setEnabled(true);
    QVERIFY(Click(confirm));
    QTRY_COMPARE(FocusName(), Name(Control::ConfirmOutputButton));

    w.Feed(Sentence("PMTK001,314,3"));
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = testing::OpenDialog<QMessageBox>()) != nullptr);
    QCOMPARE(box->text(), QStringLiteral("Set Successful!"));
    QVERIFY(QTest::qWaitForWindowActive(box));
    QTRY_VERIFY(HasKeyboard(*box));
    QVERIFY(XdoTool({"key", "Escape"}));
    QTRY_VERIFY(testing::OpenDialog<QMessageBox>() == nullptr);
    QTRY_VERIFY(w.form.isActiveWindow());
    QTRY_COMPARE(FocusName(), Name(Control::ConfirmOutputButton));

    QVERIFY(Click(w.Get<QWidget>(Control::StatusTab)));
    QTRY_COMPARE(FocusName(), Name(Control::BaudBox));
    QVERIFY(XdoTool({"key", "space"}));
    QTest::qWait(200);
    QVERIFY(!w.form.isMinimized());
    QVERIFY(w.form.isVisible());
  }

  // Typed into a box, then a click elsewhere: the click does its work the first time, and the
  // text stays exactly as typed. A rate the load table has no row for shows "--" and why.
  void theClickAfterTypingIsNotLost_data() {
    QTest::addColumn<Control>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Control>("then");
    QTest::newRow("baud box, Auto, then the Setup tab")
        << Control::BaudBox << "Auto" << Control::SetupTab;
    QTest::newRow("baud box, 250000, then the Setup tab")
        << Control::BaudBox << "250000" << Control::SetupTab;
    QTest::newRow("port box, Com12, then the Setup tab")
        << Control::PortBox << "Com12" << Control::SetupTab;
    QTest::newRow("port box, Com, then the Setup tab")
        << Control::PortBox << "Com" << Control::SetupTab;
    QTest::newRow("rate box, 4, then Confirm")
        << Control::GllRateBox << "4" << Control::ConfirmOutputButton;
  }

  void theClickAfterTypingIsNotLost() {
    QFETCH(Control, box);
    QFETCH(QString, typed);
    QFETCH(Control, then);
    Window w;
    QVERIFY(Managed(w.form));
    auto& combo = w.Get<QComboBox>(box);
    if (w.Get<QWidget>(Control::SetupPanel).isAncestorOf(&combo))
      QVERIFY(Click(w.Get<QWidget>(Control::SetupTab)));
    w.form.Ui().SetText(Control::LinkButton, "Off");  // as while the link is on
    w.Get<QPushButton>(Control::ConfirmOutputButton).setEnabled(true);
    auto& target = w.Get<QAbstractButton>(then);
    QSignalSpy clicked(&target, &QAbstractButton::clicked);

    QVERIFY(Click(*combo.lineEdit(), QPoint(5, combo.lineEdit()->height() / 2)));
    QTRY_VERIFY2(combo.lineEdit()->hasFocus(), qPrintable(FocusName()));
    QVERIFY(XdoTool({"key", "ctrl+a", "BackSpace"}));
    QVERIFY(XdoTool({"type", "--delay", "30", typed}));
    QTRY_COMPARE(combo.currentText(), typed);
    QVERIFY(Click(target));
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(combo.currentText(), typed);
    if (then == Control::SetupTab) QVERIFY(w.Get<QWidget>(Control::SetupPanel).isVisible());

    if (typed == QStringLiteral("250000")) {
      w.program.LoadTimerTick();
      const auto& estimate = w.Get<QLabel>(Control::LoadPercent);
      QCOMPARE(estimate.text(), QStringLiteral("--"));
      QVERIFY2(estimate.toolTip().startsWith(QStringLiteral("No estimate at 250000 baud.")),
               qPrintable(estimate.toolTip()));
    }
  }

  // A press and release on the title bar with no motion between (a touchpad tap) moves nothing,
  // and the pointer moved afterwards carries no window with it; a drag moves it by the drag.
  void aTapOnTheTitleBarLeavesTheWindowWhereItIs() {
    Window w;
    QVERIFY(Managed(w.form));
    const auto& title = w.Get<QWidget>(Control::DragArea);
    const QPoint from = title.mapToGlobal(QPoint(100, 15));
    const QPoint placed = w.form.pos();
    QVERIFY(XdoTool({"mousemove", Number(from.x()), Number(from.y())}));
    QVERIFY(XdoTool({"mousedown", "1", "mouseup", "1"}));
    QVERIFY(XdoTool({"mousemove", Number(from.x() + 150), Number(from.y() + 100)}));
    QTest::qWait(300);
    QCOMPARE(w.form.pos(), placed);

    QVERIFY(XdoTool({"mousemove", Number(from.x()), Number(from.y())}));
    QVERIFY(XdoTool({"mousedown", "1"}));
    // The move begins with the first motion, from where the pointer is then.
    QVERIFY(XdoTool({"mousemove", Number(from.x() + 1), Number(from.y() + 1)}));
    for (int step = 1; step <= 4; ++step)
      QVERIFY(XdoTool(
          {"mousemove", Number(from.x() + 1 + 30 * step), Number(from.y() + 1 + 20 * step)}));
    QVERIFY(XdoTool({"mouseup", "1"}));
    QTRY_COMPARE(w.form.pos(), placed + QPoint(120, 80));
    QVERIFY(XdoTool({"mousemove", Number(from.x()), Number(from.y())}));
    QTest::qWait(300);
    QCOMPARE(w.form.pos(), placed + QPoint(120, 80));
  }

  // Each box is wide enough for the manager to show its whole title beside its buttons: the
  // title as the manager has it (_NET_WM_NAME), in the manager's title font (openbox's packaged
  // theme: sans, bold, 8 pt), fits the box less the room openbox's buttons take.
  void everyBoxShowsItsWholeTitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Send ok") << "Send ok"
                             << "Set Successful!"
                             << "box-send-ok";
    QTest::newRow("AGPS Message") << "AGPS Message"
                                  << "NO EPO Data!"
                                  << "box-agps-message";
    QTest::newRow("error display") << "Quelmar v2.0.17"
                                   << "Open ComPort failed." << QString();
    QTest::newRow("Warning") << "Warning"
                             << "No connected." << QString();
  }

  void everyBoxShowsItsWholeTitle() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, picture);
    Window w;
    QVERIFY(Managed(w.form));
    ui::Message message;
    message.text = text.toStdString();
    message.title = title.toStdString();
    w.form.Ui().QueueMessage(message);
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = testing::OpenDialog<QMessageBox>()) != nullptr);
    QVERIFY(Managed(*box));
    QCOMPARE(Property(box->winId(), "_NET_WM_NAME"), QStringLiteral("\"%1\"").arg(title));

    QFont managerFont(QStringLiteral("Sans"), 8);
    managerFont.setBold(true);
    const int titleWidth = QFontMetrics(managerFont).horizontalAdvance(title);
    QVERIFY2(titleWidth + kOpenboxTitleRoom <= box->width(),
             qPrintable(QStringLiteral("a title of %1 px in a box of %2 px")
                            .arg(titleWidth)
                            .arg(box->width())));

    const QString directory = qEnvironmentVariable("QUELMAR_SCREENSHOTS");
    if (!picture.isEmpty() && !directory.isEmpty()) {
      QTest::qWait(200);  // the frame drawn
      const QRect framed = box->frameGeometry();
      const QPixmap shot =
          box->screen()->grabWindow(0, framed.x(), framed.y(), framed.width(), framed.height());
      QDir().mkpath(directory);
      QVERIFY(shot.save(QDir(directory).filePath(picture + QStringLiteral(".png"))));
    }
    box->close();
  }
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
