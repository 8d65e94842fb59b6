#include "window/Pictures.h"

#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QVariant>
#include <QWidget>
#include <utility>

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

// Every stored picture is a PNG, which Qt reads itself. Named so, and with the guessing off, the
// reader loads none of the image-format plugins: guessing asks each of them (GIF, ICO, JPEG and
// its library) whether it reads PNG, and leaves them all loaded.
QPixmap ReadPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImageReader(&reader);
}

QString TwiceAsSharp(const QString& path) {
  QString sharp = path;
  return sharp.replace(QLatin1String(".png"), QLatin1String("@2x.png"));
}

}  // namespace

QPixmap LoadPicture(const QString& path, qreal devicePixelRatio) {
  if (devicePixelRatio > 1 && QFile::exists(TwiceAsSharp(path))) {
    QPixmap sharp = ReadPng(TwiceAsSharp(path));
    sharp.setDevicePixelRatio(2);
    return sharp;
  }
  return ReadPng(path);
}

// Gives the label its picture just before the label first paints.
class PictureOnFirstPaint : public QObject {
 public:
  PictureOnFirstPaint(QLabel& label, QString path) : QObject(&label), path_(std::move(path)) {
    label.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto& label = static_cast<QLabel&>(*watched);
      label.removeEventFilter(this);
      label.setPixmap(LoadPicture(path_, label.devicePixelRatioF()));
      deleteLater();
    }
    return false;
  }

 private:
  QString path_;
};

void PlacePictures(QWidget& window) {
  const qreal ratio = window.devicePixelRatioF();
  for (const Placement& placement : kPlacements) {
    if (auto* widget = FindControl(window, placement.widget)) {
      widget->setProperty(placement.property, LoadPicture(QLatin1String(placement.picture), ratio));
    }
  }
}

void HoldPictureUntilPainted(QWidget& window, ui::Control picture) {
  auto* label = FindControl<QLabel>(window, picture);
  if (label == nullptr) return;
  for (const Placement& placement : kPlacements) {
    if (placement.widget != picture) continue;
    label->setPixmap(QPixmap());
    new PictureOnFirstPaint(*label, QLatin1String(placement.picture));
  }
}

}  // namespace quelmar::window
