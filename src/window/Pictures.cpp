#include "window/Pictures.h"

#include <QFile>
#include <QVariant>
#include <QWidget>

#include "window/ControlMap.h"

namespace quelmar::window {
namespace {

using ui::Control;

// Which picture each widget shows from the start, and through which property.
struct Placement {
  ui::Control widget;
  const char* property;
  const char* picture;
};

constexpr Placement kPlacements[] = {
    {Control::TitleBarPicture, "pixmap", ":/pictures/title.png"},
    {Control::ToolBarPicture, "pixmap", ":/pictures/toolbar.png"},
    {Control::StatusPanelPicture, "pixmap", ":/pictures/status.png"},
    {Control::SetupPanelPicture, "pixmap", ":/pictures/setup.png"},
    {Control::DgpsStatusPicture, "pixmap", ":/pictures/dgps-status.png"},
    {Control::DgpsChoicePicture, "pixmap", ":/pictures/dgps-setting.png"},
    {Control::SkyChart, "background", ":/pictures/sky.png"},
    {Control::CloseButton, "face", ":/faces/START.png"},
    {Control::MinimiseButton, "face", ":/faces/MINI.png"},
    {Control::StatusTab, "face", ":/faces/SSS02.png"},
    {Control::SetupTab, "face", ":/faces/SSS03.png"},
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
    if (auto* widget = FindControl(window, placement.widget)) {
      widget->setProperty(placement.property, LoadPicture(QLatin1String(placement.picture), ratio));
    }
  }
}

}  // namespace quelmar::window
