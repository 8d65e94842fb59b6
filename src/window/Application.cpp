#include "window/Application.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "ui/Version.h"

namespace quelmar::window {

void PrepareApplication() {
  const auto title = ui::kApplicationTitle;
  QApplication::setApplicationDisplayName(
      QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
    QApplication::setPalette(fusion->standardPalette());
  }
}

}  // namespace quelmar::window
