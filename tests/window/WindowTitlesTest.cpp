// The titles of the main window and of every box as the window system has them: the
// _NET_WM_NAME property that a window manager shows, read back from the X server with xprop.
// The boxes' icons are checked on the way.
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <functional>

#include "Nmea.h"
#include "WindowFixture.h"
#include "session/ErrorDisplay.h"

using namespace quelmar;
using testing::Sentence;
using testing::Window;

namespace {

// The window's _NET_WM_NAME as the X server holds it; empty while it has none.
QString WindowSystemTitle(const QWidget& widget) {
  QProcess xprop;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // xprop prints text according to its locale; a UTF-8 one makes its output fit the fromUtf8
  // below.
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  xprop.setProcessEnvironment(environment);
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(widget.winId()),
                                        QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
  // This text is not empty, so TitleOnceSet stops polling and the comparison fails with the reason
  // in its message.
  if (!xprop.waitForFinished(5000)) return QStringLiteral("(xprop did not answer)");
  // _NET_WM_NAME = "Send ok"
  const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
  // In the line above the quotes stand at 15 and 23, so mid(16, 7) gives Send ok. Searching for
  // the last quote from the end keeps quotes inside a title.
  const auto first = line.indexOf(u'"');
  const auto last = line.lastIndexOf(u'"');
  // Without the property xprop prints no quoted value, and the empty result tells TitleOnceSet to
  // go on waiting.
  if (first < 0 || last <= first) return {};
  return line.mid(first + 1, last - first - 1)
      .replace(QStringLiteral("\\\""), QStringLiteral("\""));
}

// The title can reach the X server some time after the widget is shown, so it is asked for
// repeatedly while events are processed. Each try runs xprop once; when the wait ends without a
// title, the text returned matches none that the tests expect.
QString TitleOnceSet(const QWidget& widget) {
  QString title;
  const bool set = QTest::qWaitFor([&] {
    title = WindowSystemTitle(widget);
    return !title.isEmpty();
  });
  return set ? title : QStringLiteral("(no title)");
}

}  // namespace

class WindowTitlesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  void mainWindowCarriesTheApplicationTitle() {
    Window w;
    QCOMPARE(TitleOnceSet(w.form), QStringLiteral("Quelmar v2.0.17"));
  }

  void everyBoxCarriesItsOwnTitleAlone_data() {
    using Open = std::function<void(Window&)>;
    QTest::addColumn<Open>("open");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::Icon>("icon");
    // The button that closes the box: Ok for the notices, No to turn down the two questions.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    // This sentence and the next differ only in the last field: 3 brings Set Successful!, 2 brings
    // Set Failed!.
    const Open acknowledged = [](Window& w) { w.Feed(Sentence("PMTK001,314,3")); };
    const Open refused = [](Window& w) { w.Feed(Sentence("PMTK001,314,2")); };
    const Open fixRateSet = [](Window& w) {
      w.form.Ui().SetText(ui::Control::LinkButton, "Off");  // as while the link is on
      w.program.SetFixRateClick();
    };
    // The link button is left alone here, unlike for the fix rate, because this box appears only
    // while the link is off.
    const Open updateWhileOff = [](Window& w) { w.program.UpdateEpoClick(); };
    const Open erase = [](Window& w) { w.program.EraseEpoClick(); };
    const Open handlerError = [](Window& w) {
      session::ShowFailure(w.form.Ui(), {"Open ComPort failed.", ""});
    };
    const QString fiveHertz =
        QStringLiteral("It will turn off 5HZ function,\nAre you still want to do?");
    using B = QMessageBox;
    QTest::newRow("acknowledged") << acknowledged << "Send ok"
                                  << "Set Successful!" << B::NoIcon << B::Ok;
    QTest::newRow("refused") << refused << "Error"
                             << "Set Failed!" << B::NoIcon << B::Ok;
    QTest::newRow("5 Hz question") << fixRateSet << "Warning" << fiveHertz << B::NoIcon << B::No;
    QTest::newRow("link off") << updateWhileOff << "No connected."
                              << "Warning" << B::Warning << B::Ok;
    QTest::newRow("erase") << erase << "AGPS Message"
                           << "Clear The EPO Data ?" << B::NoIcon << B::No;
    QTest::newRow("error display") << handlerError << "Quelmar v2.0.17"
                                   << "Open ComPort failed." << B::Critical << B::Ok;
  }

  void everyBoxCarriesItsOwnTitleAlone() {
    QFETCH(std::function<void(Window&)>, open);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButton, answer);
    Window w;
    QString shownTitle, shownText;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    // Registered before open(w), which may not return until the box is answered.
    testing::AnswerNextBox(
        [&](QMessageBox& box) {
          shownText = box.text();
          shownIcon = box.icon();
          // Read inside the callback because the X server has the property only while the box's
          // window exists.
          shownTitle = TitleOnceSet(box);
        },
        answer);
    open(w);
    // A box that waits has been answered by now; one shown without waiting, soon.
    QTRY_COMPARE(shownText, text);
    // The callback has returned by the time the text can be compared here, so the icon and title
    // are set too.
    QCOMPARE(shownIcon, icon);
    QCOMPARE(shownTitle, title);
  }
};

QTEST_MAIN(WindowTitlesTest)
#include "WindowTitlesTest.moc"
