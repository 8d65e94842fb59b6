// The real window and program against the virtual receiver on a pseudo-terminal, as a user runs
// them: On brings the live state in, the queries fill the Setup view, a setting's acknowledgement
// opens its box without blocking the window, and Off ends it all. Under QUELMAR_SCREENSHOTS the
// Status view is saved with the live state, as the README shows it.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "ReceiverHarness.h"
#include "TempDir.h"
#include "WindowFixture.h"
#include "window/SkyPlot.h"

using namespace quelmar;
using namespace std::chrono_literals;

namespace {

receiver::ReceiverOptions LiveOptions() {
  receiver::ReceiverOptions options = testing::QuickOptions();
  options.timeScale = 1;  // real time, so the screenshot's clock reads right
  return options;
}

}  // namespace

class LiveReceiverTest : public QObject {
  Q_OBJECT

 public:
  LiveReceiverTest() {
    std::filesystem::create_directories(dir_.path() / "ports");
    std::filesystem::create_directories(dir_.path() / "sys");
    std::filesystem::create_symlink(receiver_.Device(), dir_.path() / "ports" / "com1");
    platform_.ports = {dir_.path() / "ports", dir_.path() / "sys", "/dev"};
  }

 private slots:
  void onShowsTheLiveStateAndTheQueriesFillTheSetupView() {
    window::TForm1 form;
    session::Program program(form.Ui(), platform_);
    form.Attach(program);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto& button1 = *form.findChild<QPushButton*>("Button1");
    QTest::mouseClick(&button1, Qt::LeftButton);
    QCOMPARE(button1.text(), QStringLiteral("Off"));

    auto text = [&](const char* name) { return form.findChild<QLineEdit*>(name)->text(); };
    QTRY_COMPARE_WITH_TIMEOUT(text("EdMode"), QStringLiteral("3D"), 10000);
    // A satellite cycle drawn after the fix shows the satellites in use in blue.
    const auto& bubbles = form.findChild<window::SkyPlot*>("Chart1")->Bubbles();
    const auto inUse = [&] {
      return std::count_if(bubbles.begin(), bubbles.end(),
                           [](const auto& b) { return b.colour == QColor(0, 0, 255); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(inUse() >= 4, 15000);
    QVERIFY(bubbles.size() > 8);
    QVERIFY(text("EdLat").startsWith(QStringLiteral("N 47\u00B0")));
    QVERIFY(text("EdSpeed").endsWith(QStringLiteral(" km/h")));
    QVERIFY(!text("EdDate").isEmpty());
    // The four queries go out one to 2.5 s after On; their replies reach the Setup view.
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<QLabel*>("Label27")->text().startsWith("AXN_"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<QCheckBox*>("CheckBox1")->isChecked(), 5000);
    QCOMPARE(form.findChild<QComboBox*>("cbGGA")->currentText(), QStringLiteral("1"));
    QVERIFY(form.findChild<QPushButton*>("Button3")->isEnabled());

    if (const QByteArray shots = qgetenv("QUELMAR_SCREENSHOTS"); !shots.isEmpty()) {
      QVERIFY(QDir().mkpath(QString::fromLocal8Bit(shots)));
      QVERIFY(form.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("live-status.png")));
    }

    // A setting's acknowledgement opens its box without owner: Off can still be clicked, and the
    // receive thread waiting inside the sentence's decoding is let go.
    form.findChild<QComboBox*>("cbFix")->setCurrentIndex(4);
    bool boxSeen = false;
    testing::WhenOpen<QMessageBox>([&](QMessageBox& box) {
      boxSeen = box.text() == "Set Successful!" && box.windowTitle() == "Send ok";
      QTest::mouseClick(&button1, Qt::LeftButton);
      box.button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(form.findChild<QPushButton*>("btFixSet"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(boxSeen, 5000);
    QTRY_COMPARE(button1.text(), QStringLiteral("On"));
    form.close();
  }

 private:
  testing::TempDir dir_;
  testing::RunningReceiver receiver_{LiveOptions()};
  session::Platform platform_;
};

QTEST_MAIN(LiveReceiverTest)
#include "LiveReceiverTest.moc"
