#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace quelmar::pictures {

// A transparent picture of the given size in pixels of the window, `scale` device pixels to each
// (1 or 2), ready to be painted on in the window's pixels.
QImage Blank(int width, int height, int scale);

// A vertical gradient from `top` to `bottom` over `rect`.
QLinearGradient Vertical(const QRectF& rect, const QColor& top, const QColor& bottom);

// A rounded pane: gradient body, one-pixel border and a light inner edge along the top.
void Pane(QPainter& p, const QRectF& rect, qreal radius, const QColor& top, const QColor& bottom,
          const QColor& border);

// The font the pictures' own lettering uses, by pixel size, so the pictures do not depend on
// the screen they are drawn on.
QFont Lettering(int pixelSize, bool bold);

// Text centred in `rect`, with a one-pixel shadow below it when `shadow` is valid.
void CentredText(QPainter& p, const QRectF& rect, const QString& text, const QColor& colour,
                 const QColor& shadow = QColor());

}  // namespace quelmar::pictures
