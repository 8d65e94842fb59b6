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
using testing::Find;
using ui::Control;
namespace fs = std::filesystem;

namespace {

// The window, as a user has it on screen, with the program on the test's platform.
struct LiveWindow {
  explicit LiveWindow(const session::Platform& platform) : program(form.Ui(), platform) {
    form.Attach(program);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the window was never shown");
  }
  QPushButton& Button(Control c) { return *Find<QPushButton>(form, c); }
  void Click(Control c) { QTest::mouseClick(Find<QWidget>(form, c), Qt::LeftButton); }
  QString EpoStatus() { return Find<QLabel>(form, Control::EpoStatusLabel)->text(); }
  QString Edit(Control c) { return Find<QLineEdit>(form, c)->text(); }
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

  window::MainWindow form;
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
    w.Click(Control::LinkButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.Edit(Control::TimeBox).isEmpty(), 5000);
    w.Click(Control::SetupTab);
    w.Click(Control::UpdateEpoButton);
    QCOMPARE(w.EpoStatus(), QStringLiteral("Downloading EPO File...\r\n"));
    QVERIFY(!w.Button(Control::UpdateEpoButton).isEnabled());
    // The window goes on painting and taking clicks while the file arrives.
    const QString before = w.Edit(Control::TimeBox);
    QTRY_VERIFY_WITH_TIMEOUT(w.Edit(Control::TimeBox) != before, 3000);
    // The download's temporary file, under a name of its own beside MTK7d.EPO.
    const auto arriving = [&] {
      for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().filename().string().starts_with("MTK7d.EPO.part")) return true;
      return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(arriving(), 3000);
    w.Screenshot("update-downloading.png");
    w.Click(Control::StatusTab);
    QVERIFY(Find<QWidget>(w.form, Control::StatusPanel)->isVisible());

    w.Click(Control::LinkButton);  // Off
    QCOMPARE(w.EpoStatus(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!arriving(), 3000);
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
    w.Click(Control::LinkButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        Find<QLabel>(w.form, Control::FirmwareLabel)->text().startsWith("AXN_"), 8000);
    w.Click(Control::UpdateEpoButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.EpoStatus().startsWith("Updating now... 10 %"), 20000);
    w.Click(Control::LinkButton);  // Off
    QCOMPARE(w.EpoStatus(), QStringLiteral("Update Failed!"));
    QVERIFY(!fs::exists(dir_.path() / "MTK7d.EPO"));

    w.Click(Control::LinkButton);
    Find<QLineEdit>(w.form, Control::TimeBox)->clear();
    QTRY_VERIFY2_WITH_TIMEOUT(!w.Edit(Control::TimeBox).isEmpty(), "the receiver speaks NMEA",
                              5000);
    QString ending;
    testing::AnswerNextBox([&](QMessageBox& box) { ending = box.text(); }, QMessageBox::Ok, 30s);
    w.Click(Control::UpdateEpoButton);
    QTRY_COMPARE_WITH_TIMEOUT(ending, QStringLiteral("Update completed."), 30000);
    QTRY_COMPARE(w.EpoStatus(), QStringLiteral("Update Success"));

    Find<QComboBox>(w.form, Control::FixRateBox)->setCurrentIndex(0);
    bool asked = false;
    testing::AnswerNextBox(
        [&](QMessageBox& box) { asked = box.isVisible() && box.text().startsWith("It will"); },
        QMessageBox::Yes);
    w.Click(Control::SetFixRateButton);
    QVERIFY(asked);
    QTRY_VERIFY_WITH_TIMEOUT(testing::OpenDialog<QMessageBox>() != nullptr, 5000);
    QCOMPARE(testing::OpenDialog<QMessageBox>()->text(), QStringLiteral("Set Successful!"));
    testing::OpenDialog<QMessageBox>()->button(QMessageBox::Ok)->click();
    w.Click(Control::LinkButton);
  }

  void unpluggedReceiverSwitchesTheLinkOff() {
    auto options = Options();
    options.faults.unplugAfter = 1.5;
    testing::RunningReceiver receiver(options);
    Pin(receiver);
    LiveWindow w(platform_);
    w.Click(Control::LinkButton);
    QTRY_VERIFY_WITH_TIMEOUT(testing::OpenDialog<QMessageBox>() != nullptr, 8000);
    QMessageBox& box = *testing::OpenDialog<QMessageBox>();
    QCOMPARE(box.text(), QStringLiteral("The receiver was disconnected."));
    QCOMPARE(box.windowHandle()->transientParent(), w.form.windowHandle());
    QVERIFY(box.detailedText().startsWith(QString::fromStdString(receiver.Device())));
    QCOMPARE(w.Button(Control::LinkButton).text(), QStringLiteral("On"));
    QVERIFY(!w.Button(Control::SetFixRateButton).isEnabled());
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
