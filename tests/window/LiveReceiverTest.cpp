// The real window and program against the virtual receiver on a pseudo-terminal, as a user runs
// them: On brings the live state in, the queries fill the Setup view, a setting's acknowledgement
// opens its box without holding the window or the stream, and Off ends it all. Under
// QUELMAR_SCREENSHOTS the Status view is saved with the live state, as the README shows it.
#include <QAbstractItemView>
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
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "ReceiverHarness.h"
#include "TempDir.h"
#include "WindowFixture.h"
#include "window/PortListDelegate.h"
#include "window/SkyPlot.h"

using namespace quelmar;
using namespace std::chrono_literals;
using testing::Find;
using ui::Control;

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
    testing::Window shown(platform_);
    auto& form = shown.form;
    auto& button1 = *Find<QPushButton>(form, Control::LinkButton);
    QTest::mouseClick(&button1, Qt::LeftButton);
    QCOMPARE(button1.text(), QStringLiteral("Off"));

    auto text = [&](Control c) { return Find<QLineEdit>(form, c)->text(); };
    QTRY_COMPARE_WITH_TIMEOUT(text(Control::FixModeBox), QStringLiteral("3D"), 10000);
    // A satellite cycle drawn after the fix shows the satellites in use in blue.
    const auto& bubbles = Find<window::SkyPlot>(form, Control::SkyChart)->Bubbles();
    const auto inUse = [&] {
      return std::count_if(bubbles.begin(), bubbles.end(),
                           [](const auto& b) { return b.colour == QColor(0, 0, 255); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(inUse() >= 4, 15000);
    QVERIFY(bubbles.size() > 8);
    // The fix's RMC follows its satellite cycle.
    QTRY_COMPARE_WITH_TIMEOUT(text(Control::SpeedBox), QStringLiteral("18.00 km/h"), 5000);
    QVERIFY(text(Control::LatitudeBox).startsWith(QStringLiteral("N 47\u00B0")));
    QVERIFY(!text(Control::DateBox).isEmpty());
    // The four queries go out one to 2.5 s after On; their replies reach the Setup view.
    QTRY_VERIFY_WITH_TIMEOUT(Find<QLabel>(form, Control::FirmwareLabel)->text().startsWith("AXN_"),
                             5000);
    QTRY_VERIFY_WITH_TIMEOUT(Find<QCheckBox>(form, Control::GgaIndicator)->isChecked(), 5000);
    QCOMPARE(Find<QComboBox>(form, Control::GgaRateBox)->currentText(), QStringLiteral("1"));
    QVERIFY(Find<QPushButton>(form, Control::UpdateEpoButton)->isEnabled());

    if (const QByteArray shots = qgetenv("QUELMAR_SCREENSHOTS"); !shots.isEmpty()) {
      QVERIFY(QDir().mkpath(QString::fromLocal8Bit(shots)));
      QVERIFY(form.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("live-status.png")));
    }

    // A setting's acknowledgement opens its box without holding anything: the receiver's
    // reports go on being shown while it is open, and Off can still be clicked.
    Find<QComboBox>(form, Control::FixRateBox)->setCurrentIndex(4);
    QTest::mouseClick(Find<QPushButton>(form, Control::SetFixRateButton), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(testing::OpenDialog<QMessageBox>() != nullptr, 5000);
    QMessageBox& box = *testing::OpenDialog<QMessageBox>();
    QCOMPARE(box.text(), QStringLiteral("Set Successful!"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Send ok"));
    const QString shownAtOpen = text(Control::TimeBox);
    QTRY_VERIFY_WITH_TIMEOUT(text(Control::TimeBox) != shownAtOpen, 3000);
    QVERIFY(box.isVisible());
    QTest::mouseClick(&button1, Qt::LeftButton);
    box.button(QMessageBox::Ok)->click();
    QTRY_COMPARE(button1.text(), QStringLiteral("On"));
    form.close();
  }

  // Every command button of both views, each with the receiver's real answer.
  void everyCommandGetsItsAnswer() {
    testing::Window shown(platform_);
    auto& form = shown.form;
    auto button = [&](Control c) { return Find<QPushButton>(form, c); };
    auto memo = [&] { return Find<QPlainTextEdit>(form, Control::SentenceEcho)->toPlainText(); };
    auto combo = [&](Control c) { return Find<QComboBox>(form, c); };
    auto epoStatus = [&] { return Find<QLabel>(form, Control::EpoStatusLabel)->text(); };
    QTest::mouseClick(button(Control::LinkButton), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Find<QLabel>(form, Control::FirmwareLabel)->text().startsWith("AXN_"),
                             8000);
    QTRY_VERIFY_WITH_TIMEOUT(Find<QRadioButton>(form, Control::DgpsStatusOff)->isChecked(), 3000);

    // Queries: their replies appear in the echo.
    const std::pair<Control, const char*> queries[] = {{Control::QueryOutputButton, "$PMTK514,"},
                                                       {Control::QueryFixRateButton, "$PMTK500,"},
                                                       {Control::QueryDgpsButton, "$PMTK501,"},
                                                       {Control::QueryFirmwareButton, "$PMTK705,"},
                                                       {Control::QueryEpoButton, "$PMTK707,"}};
    for (const auto& [name, reply] : queries) {
      Find<QPlainTextEdit>(form, Control::SentenceEcho)->clear();
      QTest::mouseClick(button(name), Qt::LeftButton);
      QTRY_VERIFY2_WITH_TIMEOUT(memo().contains(reply), ui::ObjectName(name).data(), 5000);
    }
    QCOMPARE(epoStatus(), QStringLiteral("NO EPO Data!"));

    // Settings: each acknowledged in one box, and read back.
    combo(Control::GllRateBox)->setCurrentIndex(1);
    ClickAnswering(*button(Control::ConfirmOutputButton), {"Set Successful!"});
    QTRY_VERIFY_WITH_TIMEOUT(Find<QCheckBox>(form, Control::GllIndicator)->isChecked(), 5000);
    ClickAnswering(*button(Control::DefaultOutputButton), {"Set Successful!"});
    QTRY_COMPARE_WITH_TIMEOUT(combo(Control::GllRateBox)->currentIndex(), 0, 5000);
    combo(Control::FixRateBox)->setCurrentIndex(1);
    ClickAnswering(*button(Control::SetFixRateButton),
                   {"It will turn off 5HZ function,\nAre you still want to do?", "Set Successful!"},
                   QMessageBox::Yes);
    Find<QRadioButton>(form, Control::DgpsChoiceOn)->setChecked(true);
    ClickAnswering(*button(Control::SetDgpsButton), {"Set Successful!"});
    QTRY_VERIFY_WITH_TIMEOUT(Find<QRadioButton>(form, Control::DgpsStatusOn)->isChecked(), 5000);
    ClickAnswering(*button(Control::EraseEpoButton), {"Clear The EPO Data ?", "Set Successful!"},
                   QMessageBox::Yes);
    QCOMPARE(epoStatus(), QStringLiteral("Cleaned EPO Data "));

    // Restarts: the status view starts over and the receiver prints its start-up lines.
    for (Control restart :
         {Control::HotRestartButton, Control::WarmRestartButton, Control::ColdRestartButton}) {
      QTest::mouseClick(button(restart), Qt::LeftButton);
      QCOMPARE(Find<QLineEdit>(form, Control::FixTimeBox)->text(), QStringLiteral("0"));
      QTRY_VERIFY2_WITH_TIMEOUT(memo().contains("$PMTK010,001"), ui::ObjectName(restart).data(),
                                5000);
    }

    // The log: the chosen name plus ".TXT", filled while it runs.
    const QString chosen = QString::fromStdString((dir_.path() / "trip").string());
    testing::WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
      dialog.findChild<QLineEdit*>("fileNameEdit")->setText(chosen);
      static_cast<QDialog&>(dialog).accept();
    });
    QTest::mouseClick(button(Control::StartLogButton), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button(Control::StopLogButton)->isEnabled(), 5000);
    QTest::mouseClick(button(Control::StopLogButton), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button(Control::StartLogButton)->isEnabled(), 5000);
    QVERIFY(std::filesystem::file_size(dir_.path() / "trip.TXT") > 0);
    QTest::mouseClick(button(Control::LinkButton), Qt::LeftButton);
    form.close();
  }

  // On with "Auto": the search runs while the window goes on, then the link is on at the rate.
  void autoFindsTheReceiversRateWhileTheWindowGoesOn() {
    testing::Window shown(platform_);
    auto& form = shown.form;
    auto& baud = *Find<QComboBox>(form, Control::BaudBox);
    baud.setCurrentIndex(baud.count() - 1);
    QCOMPARE(baud.currentText(), QStringLiteral("Auto"));
    auto& onOff = *Find<QPushButton>(form, Control::LinkButton);
    QTest::mouseClick(&onOff, Qt::LeftButton);
    QCOMPARE(onOff.text(), QStringLiteral("On"));
    QVERIFY(!baud.isEnabled());
    QVERIFY2(onOff.isEnabled(), "it cancels the search");
    QTRY_COMPARE_WITH_TIMEOUT(onOff.text(), QStringLiteral("Off"), 5000);
    QCOMPARE(baud.currentText(), QStringLiteral("115200"));
    QVERIFY(onOff.isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!Find<QLineEdit>(form, Control::FixModeBox)->text().isEmpty(), 5000);
    QTest::mouseClick(&onOff, Qt::LeftButton);
    form.close();
  }

  // The port box's open list beside the virtual receiver: each present device in a column beside
  // its entry, the adapters of receiver makers marked.
  void portListNamesTheDevices() {
    testing::TempDir computer;
    AddUsbTty(computer.path(), "ttyACM0", "1-2", "1546", "u-blox GNSS receiver");
    AddUsbTty(computer.path(), "ttyUSB0", "1-1", "0403", "FT232R USB UART");
    AddUsbTty(computer.path(), "ttyUSB1", "1-3", "2341", "Arduino Uno");
    session::Platform platform = platform_;
    platform.ports.sysClassTty = computer.path() / "sys";
    testing::Window shown(platform);
    auto& form = shown.form;
    auto& port = *Find<QComboBox>(form, Control::PortBox);
    port.showPopup();
    const QAbstractItemView& list = *port.view();
    QTRY_VERIFY(list.isVisible());
    QCOMPARE(port.itemText(0), QStringLiteral("Com1"));
    const auto detail = [&](int i) {
      return port.itemData(i, window::PortListDelegate::kDetailRole).toString();
    };
    QCOMPARE(detail(0), QString::fromStdString(std::filesystem::canonical(receiver_.Device())));
    QCOMPARE(detail(1), QStringLiteral("/dev/ttyACM0  u-blox GNSS receiver  likely GPS"));
    QCOMPARE(detail(3), QStringLiteral("/dev/ttyUSB1  Arduino Uno"));
    QCOMPARE(detail(4), QString());
    QVERIFY(port.itemData(2, window::PortListDelegate::kMarkedRole).toBool());
    QVERIFY(!port.itemData(3, window::PortListDelegate::kMarkedRole).toBool());
    // The list is as wide as the longest entry with its device, whole on the screen.
    QVERIFY2(list.viewport()->width() >= list.sizeHintForColumn(0),
             qPrintable(QStringLiteral("%1 < %2")
                            .arg(list.viewport()->width())
                            .arg(list.sizeHintForColumn(0))));
    QVERIFY(list.sizeHintForColumn(0) > QFontMetrics(list.font()).horizontalAdvance(detail(1)));
    QCOMPARE(port.width(), 57);
    if (const QByteArray shots = qgetenv("QUELMAR_SCREENSHOTS"); !shots.isEmpty()) {
      QVERIFY(QDir().mkpath(QString::fromLocal8Bit(shots)));
      QTest::qWait(200);
      const QRect area = form.frameGeometry().united(list.window()->frameGeometry());
      const QPixmap screen = form.screen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                       std::min(area.height(), 260));
      QVERIFY(screen.save(QDir(QString::fromLocal8Bit(shots)).filePath("port-list-devices.png")));
    }
    port.hidePopup();
    form.close();
  }

 private:
  // A USB serial device as /sys shows it: the tty's device inside the USB device that names its
  // maker and product.
  static void AddUsbTty(const std::filesystem::path& root, const std::string& tty,
                        const std::string& usb, const std::string& vendor,
                        const std::string& product) {
    const auto device = root / "devices" / usb;
    std::filesystem::create_directories(device / (usb + ":1.0") / tty);
    std::ofstream(device / "idVendor") << vendor << "\n";
    std::ofstream(device / "product") << product << "\n";
    std::filesystem::create_directories(root / "sys" / tty);
    std::filesystem::create_directory_symlink(device / (usb + ":1.0") / tty,
                                              root / "sys" / tty / "device");
  }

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
