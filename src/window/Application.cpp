#include "window/Application.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "session/ErrorDisplay.h"

namespace quelmar::window {

void PrepareApplication() {
  const auto title = session::kApplicationTitle;
  QApplication::setApplicationDisplayName(
      QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
    QApplication::setPalette(fusion->standardPalette());
  }
  // Names the installed desktop entry, from which a Wayland compositor takes the icon and name.
  QGuiApplication::setDesktopFileName(QStringLiteral("quelmar"));
}

}  // namespace quelmar::window
