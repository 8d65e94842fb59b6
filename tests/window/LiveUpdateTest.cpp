// The assisted-GPS update and a vanishing receiver in the real window, against the virtual
// receiver and the local assistance server, as a user meets them: the window stays usable while
// the file downloads, Off at any moment leaves the receiver speaking NMEA, and an unplugged
// receiver switches the link off with a box that says so. Under QUELMAR_SCREENSHOTS the window
// is saved during the download and with the disconnection box.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <memory>

#include "AssistanceServer.h"
#include "EpoMaker.h"
#include "ReceiverHarness.h"
#include "TempDir.h"
#include "WindowFixture.h"

using namespace quelmar;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The window, as a user has it on screen, with the program on the test's platform.
struct LiveWindow {
  explicit LiveWindow(const session::Platform& platform) : program(form.Ui(), platform) {
    form.Attach(program);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the window was never shown");
  }
  QPushButton& Button(const char* name) { return *form.findChild<QPushButton*>(name); }
  void Click(const char* name) {
    QTest::mouseClick(form.findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton);
  }
  QString Label39() { return form.findChild<QLabel*>("Label39")->text(); }
  QString Edit(const char* name) { return form.findChild<QLineEdit*>(name)->text(); }
  void Screenshot(const char* name) {
    const QByteArray shots = qgetenv("QUELMAR_SCREENSHOTS");
    if (shots.isEmpty()) return;
    const QDir dir(QString::fromLocal8Bit(shots));
    QDir().mkpath(dir.path());
    // The screen where the window is, so boxes above it are in the picture too.
    const QRect frame = form.frameGeometry();
    form.screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(dir.filePath(QString::fromLatin1(name)));
  }

  window::TForm1 form;
  session::Program program;
};

}  // namespace

class LiveUpdateTest : public QObject {
  Q_OBJECT

 public:
  LiveUpdateTest() {
    fs::create_directories(dir_.path() / "ports");
    fs::create_directories(dir_.path() / "sys");
    fs::create_directories(served_.path());
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (!receiver::WriteEpoFile(served_.path() / "MTK7d.EPO", 7, now).empty())
      qFatal("no EPO file to serve");
    platform_.ports = {dir_.path() / "ports", dir_.path() / "sys", "/dev"};
    platform_.update.settingsFiles = {dir_.path() / "agps.conf", {}};
    platform_.update.workingDirectory = dir_.path();
  }

 private slots:
  void downloadLeavesTheWindowUsableAndOffCancelsIt() {
    testing::RunningReceiver receiver(Options());
    Pin(receiver);
    testing::AssistanceServer server(served_.path(), {"--rate", "3000"});
    server.WriteSettings(dir_.path() / "agps.conf");
    LiveWindow w(platform_);
    w.Click("Button1");
    QTRY_VERIFY_WITH_TIMEOUT(!w.Edit("EdTime").isEmpty(), 5000);
    w.Click("bsSkinSpeedButton4");
    w.Click("Button3");
    QCOMPARE(w.Label39(), QStringLiteral("Downloading EPO File...\r\n"));
    QVERIFY(!w.Button("Button3").isEnabled());
    // The window goes on painting and taking clicks while the file arrives.
    const QString before = w.Edit("EdTime");
    QTRY_VERIFY_WITH_TIMEOUT(w.Edit("EdTime") != before, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(dir_.path() / "MTK7d.EPO.part"), 3000);
    w.Screenshot("update-downloading.png");
    w.Click("bsSkinSpeedButton3");
    QVERIFY(w.form.findChild<QWidget*>("Panel2")->isVisible());

    w.Click("Button1");  // Off
    QCOMPARE(w.Label39(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!fs::exists(dir_.path() / "MTK7d.EPO.part"), 3000);
    QTest::qWait(200);
    QVERIFY(!fs::exists(dir_.path() / "MTK7d.EPO"));
    QVERIFY(testing::OpenDialog<QMessageBox>() == nullptr);
  }

  // Off during the upload, On, Update again, then a setting that asks first: every box opens
  // and waits for its answer.
  void offDuringTheUploadLeavesTheReceiverInNmeaAndTheNextUpdateWorks() {
    auto options = Options();
    options.pace = true;
    testing::RunningReceiver receiver(options);
    Pin(receiver);
    testing::AssistanceServer server(served_.path());
    server.WriteSettings(dir_.path() / "agps.conf");
    LiveWindow w(platform_);
    w.Click("Button1");
    QTRY_VERIFY_WITH_TIMEOUT(w.form.findChild<QLabel*>("Label27")->text().startsWith("AXN_"), 8000);
    w.Click("Button3");
    QTRY_VERIFY_WITH_TIMEOUT(w.Label39().startsWith("Updating now... 10 %"), 20000);
    w.Click("Button1");  // Off
    QCOMPARE(w.Label39(), QStringLiteral("Update Failed!"));
    QVERIFY(!fs::exists(dir_.path() / "MTK7d.EPO"));

    w.Click("Button1");
    w.form.findChild<QLineEdit*>("EdTime")->clear();
    QTRY_VERIFY2_WITH_TIMEOUT(!w.Edit("EdTime").isEmpty(), "the receiver speaks NMEA", 5000);
    QString ending;
    testing::AnswerNextBox([&](QMessageBox& box) { ending = box.text(); }, QMessageBox::Ok, 30s);
    w.Click("Button3");
    QTRY_COMPARE_WITH_TIMEOUT(ending, QStringLiteral("Update completed."), 30000);
    QTRY_COMPARE(w.Label39(), QStringLiteral("Update Success"));

    w.form.findChild<QComboBox*>("cbFix")->setCurrentIndex(0);
    bool asked = false;
    testing::AnswerNextBox(
        [&](QMessageBox& box) { asked = box.isVisible() && box.text().startsWith("It will"); },
        QMessageBox::Yes);
    w.Click("btFixSet");
    QVERIFY(asked);
    QTRY_VERIFY_WITH_TIMEOUT(testing::OpenDialog<QMessageBox>() != nullptr, 5000);
    QCOMPARE(testing::OpenDialog<QMessageBox>()->text(), QStringLiteral("Set Successful!"));
    testing::OpenDialog<QMessageBox>()->button(QMessageBox::Ok)->click();
    w.Click("Button1");
  }

  void unpluggedReceiverSwitchesTheLinkOff() {
    auto options = Options();
    options.faults.unplugAfter = 1.5;
    testing::RunningReceiver receiver(options);
    Pin(receiver);
    LiveWindow w(platform_);
    w.Click("Button1");
    QTRY_VERIFY_WITH_TIMEOUT(testing::OpenDialog<QMessageBox>() != nullptr, 8000);
    QMessageBox& box = *testing::OpenDialog<QMessageBox>();
    QCOMPARE(box.text(), QStringLiteral("The receiver was disconnected."));
    QCOMPARE(box.windowHandle()->transientParent(), w.form.windowHandle());
    QVERIFY(box.detailedText().startsWith(QString::fromStdString(receiver.Device())));
    QCOMPARE(w.Button("Button1").text(), QStringLiteral("On"));
    QVERIFY(!w.Button("btFixSet").isEnabled());
    w.Screenshot("receiver-disconnected.png");
    box.button(QMessageBox::Ok)->click();
  }

 private:
  static receiver::ReceiverOptions Options() {
    receiver::ReceiverOptions options = testing::QuickOptions();
    options.timeScale = 1;
    return options;
  }
  void Pin(const testing::RunningReceiver& receiver) {
    fs::remove(dir_.path() / "ports" / "com1");
    fs::create_symlink(receiver.Device(), dir_.path() / "ports" / "com1");
  }

  testing::TempDir dir_;
  testing::TempDir served_;
  session::Platform platform_;
};

QTEST_MAIN(LiveUpdateTest)
#include "LiveUpdateTest.moc"
