#include "Painting.h"

#include <QPainterPath>

namespace quelmar::pictures {

QImage Blank(int width, int height, int scale) {
  QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  return image;
}

QLinearGradient Vertical(const QRectF& rect, const QColor& top, const QColor& bottom) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  return gradient;
}

void Pane(QPainter& p, const QRectF& rect, qreal radius, const QColor& top, const QColor& bottom,
          const QColor& border) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF body = rect.adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(border, 1));
  p.setBrush(Vertical(body, top, bottom));
  p.drawRoundedRect(body, radius, radius);
  // The light inner edge gives the pane a slight lift from the background.
  p.setPen(QPen(QColor(255, 255, 255, 150), 1));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(body.left() + radius, body.top() + 1),
             QPointF(body.right() - radius, body.top() + 1));
  p.restore();
}

QFont Lettering(int pixelSize, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void CentredText(QPainter& p, const QRectF& rect, const QString& text, const QColor& colour,
                 const QColor& shadow) {
  if (shadow.isValid()) {
    p.setPen(shadow);
    p.drawText(rect.translated(0, 1), Qt::AlignCenter, text);
  }
  p.setPen(colour);
  p.drawText(rect, Qt::AlignCenter, text);
}

}  // namespace quelmar::pictures
