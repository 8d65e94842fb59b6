// Renders both views of the window, with a recorded receiver's sentences fed through the real
// dispatcher, to status.png and setup.png, for a person to look at; on a screen of two device
// pixels to each pixel, to status-2x.png and setup-2x.png.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "WindowFixture.h"

namespace {

// The first complete satellite cycle of the recording and the sentences around it.
constexpr int kSentences = 24;

bool FeedRecording(quelmar::testing::Window& window, const QString& path) {
  QFile log(path);
  if (!log.open(QIODevice::ReadOnly)) return false;
  int fed = 0;
  while (!log.atEnd() && fed < kSentences) {
    const QByteArray line = log.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    window.Feed((line + "\r\n").toStdString());
    ++fed;
  }
  return fed == kSentences;
}

bool Save(QWidget& form, const QDir& directory, const char* view) {
  QApplication::processEvents();
  const QString scale = form.devicePixelRatio() > 1 ? QStringLiteral("-2x") : QString();
  const QString path = directory.filePath(QStringLiteral("%1%2.png").arg(view, scale));
  if (!form.grab().save(path)) return false;
  std::printf("%s\n", qPrintable(path));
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
  quelmar::testing::Window window;
  if (!FeedRecording(window, QDir(QString::fromLocal8Bit(argv[2])).filePath("mt3339.log"))) {
    std::fprintf(stderr, "cannot read the recording\n");
    return 1;
  }
  if (!Save(window.form, output, "status")) return 1;
  QTest::mouseClick(&window.Get<quelmar::window::FaceButton>("bsSkinSpeedButton4"), Qt::LeftButton);
  return Save(window.form, output, "setup") ? 0 : 1;
}
