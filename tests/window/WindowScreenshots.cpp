// Renders the window to PNG files beside the build, for a person to look at: both views with a
// recorded receiver's sentences fed through the real dispatcher, the Setup view holding the
// longest texts its labels take, the port box's list opened at its two-digit entries, the
// Status view of a four-system receiver, and the signal bars at 12, 41 and 64 satellites. On a
// screen of two device pixels to each pixel the names end in -2x (status-2x.png).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <limits>

#include "Nmea.h"
#include "WindowFixture.h"
#include "window/PaintPacer.h"

namespace {

using quelmar::testing::Sentence;
using quelmar::ui::Control;

// The first complete satellite cycle of the GPS recording and the sentences around it.
constexpr int kGpsSentences = 24;

// Feeds the receiver lines of a file in the test data, at most `count` of them; false when fewer
// were there.
bool FeedRecording(quelmar::testing::Window& window, const QDir& data, const char* name,
                   int count = std::numeric_limits<int>::max()) {
  QFile log(data.filePath(QString::fromLatin1(name)));
  if (!log.open(QIODevice::ReadOnly)) return false;
  int fed = 0;
  while (!log.atEnd() && fed < count) {
    const QByteArray line = log.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    window.Feed((line + "\r\n").toStdString());
    ++fed;
  }
  return count == std::numeric_limits<int>::max() ? fed > 0 : fed == count;
}

bool Save(const QPixmap& picture, const QDir& directory, const char* name) {
  const QString scale = picture.devicePixelRatio() > 1 ? QStringLiteral("-2x") : QString();
  const QString path = directory.filePath(QStringLiteral("%1%2.png").arg(name, scale));
  if (!picture.save(path)) return false;
  std::printf("%s\n", qPrintable(path));
  return true;
}

bool SaveWindow(QWidget& form, const QDir& directory, const char* name) {
  // The memo shows the sentences fed with the next frame.
  QTest::qWait(2 * quelmar::window::PaintPacer::kFrameMilliseconds);
  return Save(form.grab(), directory, name);
}

// The largest estimate the table gives (4800 baud, 5 Hz, every sentence on), the virtual
// receiver's firmware text, and the longest progress text of an update.
void ShowLongestTexts(quelmar::testing::Window& window) {
  window.ChooseLargestLoad();
  window.Feed(Sentence("PMTK705,AXN_2.31_3339_13101700,5632,VR3339,1.0"));
  window.form.Ui().SetText(
      Control::EpoStatusLabel,
      "Updating now... 100 %\nDO NOT remove the mini USB cable (connection) \nwhen updating "
      "EPO data");
}

// The port box's list opened and scrolled to Com10, as it shows on the screen.
bool SavePortList(quelmar::testing::Window& window, const QDir& directory) {
  auto& port = window.Get<QComboBox>(Control::PortBox);
  port.showPopup();
  port.view()->scrollTo(port.model()->index(9, 0), QAbstractItemView::PositionAtTop);
  QTest::qWait(200);
  const QRect area = window.form.frameGeometry().united(port.view()->window()->frameGeometry());
  const QPixmap screen = window.form.screen()->grabWindow(0, area.x(), area.y(), 400, 260);
  port.hidePopup();
  return Save(screen, directory, "port-list");
}

// The signal bars with 12 satellites of one system, 41 of four (as a four-system receiver
// reports them) and 64 of four.
bool SaveSignalBars(const QDir& directory) {
  const struct {
    const char* name;
    std::initializer_list<std::pair<std::string_view, int>> systems;
  } skies[] = {
      {"signal-bars-12", {{"GP", 12}}},
      {"signal-bars-41", {{"GP", 12}, {"GL", 9}, {"GA", 10}, {"GB", 10}}},
      {"signal-bars-64", {{"GP", 16}, {"GL", 16}, {"GA", 16}, {"GB", 16}}},
  };
  for (const auto& sky : skies) {
    quelmar::testing::Window window;
    window.FeedSky(sky.systems);
    QTest::qWait(2 * quelmar::window::PaintPacer::kFrameMilliseconds);
    if (!Save(window.Get<QWidget>(Control::SignalChart).grab(), directory, sky.name)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY TEST_DATA_DIRECTORY\n", argv[0]);
    return 2;
  }
  quelmar::window::PrepareApplication();
  const QDir output(QString::fromLocal8Bit(argv[1]));
  if (!output.mkpath(".")) return 1;
  const QDir data(QString::fromLocal8Bit(argv[2]));
  quelmar::testing::Window window;
  if (!FeedRecording(window, data, "mt3339.log", kGpsSentences)) {
    std::fprintf(stderr, "cannot read the recording\n");
    return 1;
  }
  if (!SaveWindow(window.form, output, "status")) return 1;
  if (!SavePortList(window, output)) return 1;
  QTest::mouseClick(&window.Get<quelmar::window::FaceButton>(Control::SetupTab), Qt::LeftButton);
  if (!SaveWindow(window.form, output, "setup")) return 1;
  ShowLongestTexts(window);
  if (!SaveWindow(window.form, output, "setup-longest-texts")) return 1;
  // An incomplete upload's status: three lines, the longest of the status texts.
  window.Feed(Sentence("PMTK707,27,2290,0,2293,583200"));
  if (!SaveWindow(window.form, output, "setup-epo-status")) return 1;
  // A receiver of four systems: 24 satellites, their labels on two rows.
  quelmar::testing::Window modern;
  if (!FeedRecording(modern, data, "four-systems.nmea")) return 1;
  if (!SaveWindow(modern.form, output, "status-four-systems")) return 1;
  return SaveSignalBars(output) ? 0 : 1;
}
