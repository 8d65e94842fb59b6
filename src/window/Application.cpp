#include "window/Application.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "session/ErrorDisplay.h"
#include "window/BandedStyle.h"

namespace quelmar::window {

void PrepareApplication() {
  const auto title = session::kApplicationTitle;
  QApplication::setApplicationDisplayName(
      QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    auto* style = new BandedStyle(fusion);
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
  }
}

}  // namespace quelmar::window
