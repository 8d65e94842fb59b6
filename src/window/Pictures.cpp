#include "window/Pictures.h"

#include <QFile>
#include <QVariant>
#include <QWidget>

namespace quelmar::window {
namespace {

// Which picture each widget shows from the start, and through which property.
struct Placement {
  const char* widget;
  const char* property;
  const char* picture;
};

constexpr Placement kPlacements[] = {
    {"Image4", "pixmap", ":/pictures/title.png"},
    {"Image1", "pixmap", ":/pictures/toolbar.png"},
    {"Image2", "pixmap", ":/pictures/status.png"},
    {"Image3", "pixmap", ":/pictures/setup.png"},
    {"Image7", "pixmap", ":/pictures/dgps-status.png"},
    {"Image8", "pixmap", ":/pictures/dgps-setting.png"},
    {"Chart1", "background", ":/pictures/sky.png"},
    {"bsSkinSpeedButton1", "face", ":/faces/START.png"},
    {"bsSkinSpeedButton2", "face", ":/faces/MINI.png"},
    {"bsSkinSpeedButton3", "face", ":/faces/SSS02.png"},
    {"bsSkinSpeedButton4", "face", ":/faces/SSS03.png"},
};

QString TwiceAsSharp(const QString& path) {
  QString sharp = path;
  return sharp.replace(QLatin1String(".png"), QLatin1String("@2x.png"));
}

}  // namespace

QPixmap LoadPicture(const QString& path, qreal devicePixelRatio) {
  if (devicePixelRatio > 1 && QFile::exists(TwiceAsSharp(path))) {
    QPixmap sharp(TwiceAsSharp(path));
    sharp.setDevicePixelRatio(2);
    return sharp;
  }
  return QPixmap(path);
}

void PlacePictures(QWidget& window) {
  const qreal ratio = window.devicePixelRatioF();
  for (const Placement& placement : kPlacements) {
    if (auto* widget = window.findChild<QWidget*>(QLatin1String(placement.widget))) {
      widget->setProperty(placement.property, LoadPicture(QLatin1String(placement.picture), ratio));
    }
  }
}

}  // namespace quelmar::window
