#include <cmath>

#include "Backgrounds.h"
#include "Painting.h"

namespace quelmar::pictures {
namespace {

constexpr qreal kHalf = 104;
// The sky plot spans -150 to 150 data units across its 208 pixels and the horizon lies at 100
// units, so the horizon ring sits at 100/150 of the half-size.
constexpr qreal kHorizon = kHalf * 100 / 150;
constexpr qreal kPi = 3.141592653589793;

void Ring(QPainter& p, QPointF centre, qreal radius, const QColor& colour, qreal width) {
  p.setPen(QPen(colour, width));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius, radius);
}

}  // namespace

QImage SkyGrid(int scale) {
  QImage image = Blank(208, 208, scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(kHalf, kHalf);
  const qreal rim = kHalf - 1.5;

  QRadialGradient bezel(centre, rim);
  bezel.setColorAt(0.6, QColor(30, 58, 96));
  bezel.setColorAt(1, QColor(14, 30, 54));
  p.setPen(QPen(QColor(150, 180, 214), 2));
  p.setBrush(bezel);
  p.drawEllipse(centre, rim, rim);

  QRadialGradient sky(centre - QPointF(18, 22), kHorizon * 1.5);
  sky.setColorAt(0, QColor(78, 128, 186));
  sky.setColorAt(1, QColor(34, 70, 118));
  p.setPen(Qt::NoPen);
  p.setBrush(sky);
  p.drawEllipse(centre, kHorizon, kHorizon);

  // Azimuth ticks every 30 degrees on the bezel.
  p.setPen(QPen(QColor(190, 210, 235, 160), 1));
  for (int azimuth = 0; azimuth < 360; azimuth += 30) {
    const qreal a = azimuth * kPi / 180;
    const QPointF direction(std::sin(a), -std::cos(a));
    p.drawLine(centre + direction * (kHorizon + 2), centre + direction * (kHorizon + 6));
  }
  const QColor grid(235, 242, 250, 120);
  p.setPen(QPen(grid, 1));
  // The compass cross stops short of the letters.
  const qreal arm = kHorizon + 8;
  p.drawLine(centre + QPointF(0, -arm), centre + QPointF(0, arm));
  p.drawLine(centre + QPointF(-arm, 0), centre + QPointF(arm, 0));
  Ring(p, centre, kHorizon, QColor(235, 242, 250, 210), 1.5);
  Ring(p, centre, kHorizon * std::cos(45 * kPi / 180), grid, 1);  // elevation 45 degrees

  p.setFont(Lettering(12, true));
  const qreal letters = (kHorizon + rim) / 2 + 1;
  const QSizeF box(16, 16);
  const auto letter = [&](QPointF at, const QString& text) {
    CentredText(p, QRectF(at - QPointF(box.width() / 2, box.height() / 2), box), text,
                QColor(245, 248, 252), QColor(0, 0, 0, 150));
  };
  letter(centre + QPointF(0, -letters), QStringLiteral("N"));
  letter(centre + QPointF(letters, 0), QStringLiteral("E"));
  letter(centre + QPointF(0, letters), QStringLiteral("S"));
  letter(centre + QPointF(-letters, 0), QStringLiteral("W"));
  return image;
}

}  // namespace quelmar::pictures
