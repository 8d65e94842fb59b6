#include "window/OpaquePictures.h"

#include <QLabel>
#include <QPixmap>

namespace quelmar::window {
namespace {

void MarkOpaque(QWidget& widget) {
  widget.setAttribute(Qt::WA_OpaquePaintEvent);
}

}  // namespace

void MarkOpaquePictures(QWidget& window) {
  for (QLabel* label : window.findChildren<QLabel*>()) {
    // A picture without an alpha channel was found opaque when it was loaded.
    const QPixmap picture = label->pixmap();
    if (picture.isNull() || picture.hasAlphaChannel()) continue;
    const QSizeF shown = picture.deviceIndependentSize();
    if (shown.width() < label->width() || shown.height() < label->height()) continue;
    MarkOpaque(*label);
    // The toolkit skips what lies under an opaque widget, not under an opaque child: a view
    // that its picture covers whole is opaque too, so the view behind it is left alone.
    for (QWidget* covered = label;
         !covered->isWindow() && covered->geometry().contains(covered->parentWidget()->rect());
         covered = covered->parentWidget()) {
      MarkOpaque(*covered->parentWidget());
    }
  }
}

}  // namespace quelmar::window
