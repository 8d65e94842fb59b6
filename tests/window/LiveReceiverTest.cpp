// The real window and program against the virtual receiver on a pseudo-terminal, as a user runs
// them: On brings the live state in, the queries fill the Setup view, a setting's acknowledgement
// opens its box without holding the window or the stream, and Off ends it all. Under
// QUELMAR_SCREENSHOTS the Status view is saved with the live state, as the README shows it.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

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
    // The fix's RMC follows its satellite cycle.
    QTRY_COMPARE_WITH_TIMEOUT(text("EdSpeed"), QStringLiteral("18.00 km/h"), 5000);
    QVERIFY(text("EdLat").startsWith(QStringLiteral("N 47\u00B0")));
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

    // A setting's acknowledgement opens its box without holding anything: the receiver's
    // reports go on being shown while it is open, and Off can still be clicked.
    form.findChild<QComboBox*>("cbFix")->setCurrentIndex(4);
    QTest::mouseClick(form.findChild<QPushButton*>("btFixSet"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(testing::OpenDialog<QMessageBox>() != nullptr, 5000);
    QMessageBox& box = *testing::OpenDialog<QMessageBox>();
    QCOMPARE(box.text(), QStringLiteral("Set Successful!"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Send ok"));
    const QString shownAtOpen = text("EdTime");
    QTRY_VERIFY_WITH_TIMEOUT(text("EdTime") != shownAtOpen, 3000);
    QVERIFY(box.isVisible());
    QTest::mouseClick(&button1, Qt::LeftButton);
    box.button(QMessageBox::Ok)->click();
    QTRY_COMPARE(button1.text(), QStringLiteral("On"));
    form.close();
  }

  // Every command button of both views, each with the receiver's real answer.
  void everyCommandGetsItsAnswer() {
    window::TForm1 form;
    session::Program program(form.Ui(), platform_);
    form.Attach(program);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto button = [&](const char* name) { return form.findChild<QPushButton*>(name); };
    auto memo = [&] { return form.findChild<QPlainTextEdit*>("Memo1")->toPlainText(); };
    auto combo = [&](const char* name) { return form.findChild<QComboBox*>(name); };
    auto label39 = [&] { return form.findChild<QLabel*>("Label39")->text(); };
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<QLabel*>("Label27")->text().startsWith("AXN_"), 8000);
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<QRadioButton*>("rbDisable")->isChecked(), 3000);

    // Queries: their replies appear in the echo.
    const std::pair<const char*, const char*> queries[] = {{"btNAQuery", "$PMTK514,"},
                                                           {"btFixQuery", "$PMTK500,"},
                                                           {"btDGQuery", "$PMTK501,"},
                                                           {"btVerQuery", "$PMTK705,"},
                                                           {"Button2", "$PMTK707,"}};
    for (const auto& [name, reply] : queries) {
      form.findChild<QPlainTextEdit*>("Memo1")->clear();
      QTest::mouseClick(button(name), Qt::LeftButton);
      QTRY_VERIFY2_WITH_TIMEOUT(memo().contains(reply), name, 5000);
    }
    QCOMPARE(label39(), QStringLiteral("NO EPO Data!"));

    // Settings: each acknowledged in one box, and read back.
    combo("cbGLL")->setCurrentIndex(1);
    ClickAnswering(*button("btConfirm"), {"Set Successful!"});
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<QCheckBox*>("CheckBox5")->isChecked(), 5000);
    ClickAnswering(*button("btDefault"), {"Set Successful!"});
    QTRY_COMPARE_WITH_TIMEOUT(combo("cbGLL")->currentIndex(), 0, 5000);
    combo("cbFix")->setCurrentIndex(1);
    ClickAnswering(*button("btFixSet"),
                   {"It will turn off 5HZ function,\nAre you still want to do?", "Set Successful!"},
                   QMessageBox::Yes);
    form.findChild<QRadioButton*>("rbsbenable")->setChecked(true);
    ClickAnswering(*button("btDGPSSet"), {"Set Successful!"});
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<QRadioButton*>("rbWAAS")->isChecked(), 5000);
    ClickAnswering(*button("Button4"), {"Clear The EPO Data ?", "Set Successful!"},
                   QMessageBox::Yes);
    QCOMPARE(label39(), QStringLiteral("Cleaned EPO Data "));

    // Restarts: the status view starts over and the receiver prints its start-up lines.
    for (const char* restart : {"hot", "warm", "cold"}) {
      QTest::mouseClick(button(restart), Qt::LeftButton);
      QCOMPARE(form.findChild<QLineEdit*>("Edit1")->text(), QStringLiteral("0"));
      QTRY_VERIFY2_WITH_TIMEOUT(memo().contains("$PMTK010,001"), restart, 5000);
    }

    // The log: the chosen name plus ".TXT", filled while it runs.
    const QString chosen = QString::fromStdString((dir_.path() / "trip").string());
    testing::WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
      dialog.findChild<QLineEdit*>("fileNameEdit")->setText(chosen);
      static_cast<QDialog&>(dialog).accept();
    });
    QTest::mouseClick(button("StartLog"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button("StopLog")->isEnabled(), 5000);
    QTest::mouseClick(button("StopLog"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button("StartLog")->isEnabled(), 5000);
    QVERIFY(std::filesystem::file_size(dir_.path() / "trip.TXT") > 0);
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    form.close();
  }

 private:
  // Clicks the button and answers the boxes it brings, in order, checking their texts; the last
  // is answered with OK, the others with `answer`.
  void ClickAnswering(QPushButton& button, std::vector<QString> boxes,
                      QMessageBox::StandardButton answer = QMessageBox::Ok) {
    auto seen = std::make_shared<std::vector<QString>>();
    // Shared, so a box that comes late still finds the chain alive.
    auto expect = std::make_shared<std::function<void(std::size_t)>>();
    *expect = [=](std::size_t i) {
      testing::WhenOpen<QMessageBox>([=](QMessageBox& box) {
        seen->push_back(box.text());
        if (i + 1 < boxes.size()) (*expect)(i + 1);
        box.button(i + 1 < boxes.size() ? answer : QMessageBox::Ok)->click();
      });
    };
    (*expect)(0);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(*seen, boxes, 8000);
    *expect = nullptr;  // the chain holds itself
  }

  testing::TempDir dir_;
  testing::RunningReceiver receiver_{LiveOptions()};
  session::Platform platform_;
};

QTEST_MAIN(LiveReceiverTest)
#include "LiveReceiverTest.moc"
