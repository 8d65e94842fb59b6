// The boxes a sentence's decoding opens: shown without waiting, one at a time in the order they
// came, above the main window and without blocking it, and gone with it.
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include "Nmea.h"
#include "WindowFixture.h"

using namespace quelmar;
using testing::OpenDialog;
using testing::Sentence;
using testing::Window;
using ui::Control;

namespace {

QStringList OpenBoxes() {
  QStringList texts;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible())
      texts << box->text();
  }
  return texts;
}

}  // namespace

class QueuedBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  void acknowledgementsOpenOneAtATimeAboveTheWindow() {
    Window w;
    // Each decoding returns at once, with its box left open.
    w.Feed(Sentence("PMTK001,320,2"));
    w.Feed(Sentence("PMTK001,300,3"));
    w.Feed(Sentence("GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,,"));
    QCOMPARE(w.Get<QLineEdit>(Control::AltitudeBox).text(), QStringLiteral("1127.7"));
    QTRY_COMPARE(OpenBoxes(), QStringList{"Set Failed!"});

    QMessageBox* box = OpenDialog<QMessageBox>();
    QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
    QCOMPARE(box->parentWidget(), &w.form);
    QVERIFY(box->windowHandle() != nullptr);
    QCOMPARE(box->windowHandle()->transientParent(), w.form.windowHandle());
    QVERIFY(QGuiApplication::modalWindow() == nullptr);
    QTest::mouseClick(&w.Get<window::FaceButton>(Control::SetupTab), Qt::LeftButton);
    QVERIFY2(w.Get<QWidget>(Control::StatusPanel).isHidden(), "the main window stays usable");

    box->button(QMessageBox::Ok)->click();
    QTRY_COMPARE(OpenBoxes(), QStringList{"Set Successful!"});
    QCOMPARE(OpenDialog<QMessageBox>()->windowTitle(), QStringLiteral("Send ok"));
    OpenDialog<QMessageBox>()->button(QMessageBox::Ok)->click();
    QTRY_COMPARE(OpenBoxes(), QStringList{});
  }

  // A thousand equal acknowledgements: the first opens, the others wait as one box that counts
  // them.
  void aFloodOfEqualBoxesWaitsAsOne() {
    Window w;
    for (int i = 0; i < 1000; ++i) w.Feed(Sentence("PMTK001,314,3"));
    QTRY_COMPARE(OpenBoxes(), QStringList{"Set Successful!"});
    OpenDialog<QMessageBox>()->button(QMessageBox::Ok)->click();
    QTRY_COMPARE(OpenBoxes(), QStringList{"Set Successful! (999 times)"});
    OpenDialog<QMessageBox>()->button(QMessageBox::Ok)->click();
    QTRY_COMPARE(OpenBoxes(), QStringList{});
  }

  void closingTheWindowTakesTheBoxesAlong() {
    Window w;
    for (int i = 0; i < 3; ++i) w.Feed(Sentence("PMTK001,314,3"));
    QTRY_COMPARE(OpenBoxes(), QStringList{"Set Successful!"});
    w.form.close();
    QTRY_COMPARE(OpenBoxes(), QStringList{});
    QTest::qWait(50);
    QCOMPARE(OpenBoxes(), QStringList{});  // and the queued ones never open
  }
};

QTEST_MAIN(QueuedBoxesTest)
#include "QueuedBoxesTest.moc"
