/*
 * Paints the window's background pictures in code: title bar, toolbar, the two views and the two
 * DGPS rows. Each public function takes a blank image of fixed size, paints from back to front and
 * returns it. The scale goes only to Blank; positions are written in unscaled units. The views lay
 * panes over a common gradient, and the Setup view adds header strips to them. The pane positions
 * are fixed numbers, so moving controls in the window means changing them here too.
 */
#include "Backgrounds.h"

#include <QPainterPath>

#include "Painting.h"

namespace quelmar::pictures {
namespace {

// The base of the globe's shades and of the stripe on the brand band, so changing it recolours
// both.
const QColor kOrange(242, 154, 46);
const QColor kViewTop(112, 118, 126);
const QColor kViewBottom(82, 87, 95);
const QColor kPaneTop(244, 245, 247);
const QColor kPaneBottom(208, 212, 217);
const QColor kPaneBorder(62, 66, 73);

// The program's mark: an orange globe with its grid, in the title bar and the Setup view.
void Globe(QPainter& p, QPointF centre, qreal radius) {
  // Paired with the restore at the end, so smoothing, pen and brush do not leak into what the
  // caller paints next.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The centre is shifted up and left by a third of the radius, which puts the highlight there.
  // The farthest edge is then about 1.47 radii away, so 1.6 covers the whole disc.
  QRadialGradient body(centre - QPointF(radius / 3, radius / 3), radius * 1.6);
  body.setColorAt(0, kOrange.lighter(135));
  body.setColorAt(1, kOrange.darker(130));
  p.setPen(QPen(kOrange.darker(170), 1));
  p.setBrush(body);
  p.drawEllipse(centre, radius, radius);
  p.setPen(QPen(QColor(255, 255, 255, 190), radius > 12 ? 1.4 : 1));
  // Without this the inner ellipse would be filled and cover the shaded body.
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius * 0.45, radius);
  p.drawLine(centre - QPointF(0, radius), centre + QPointF(0, radius));
  p.drawLine(centre - QPointF(radius, 0), centre + QPointF(radius, 0));
  for (qreal y : {-0.55, 0.55}) {
    // Half the chord at that height, so the line ends on the circle. For radius 22 the lines lie
    // 12.1 from the centre and reach about 18.4 to each side.
    const qreal half = radius * std::sqrt(1 - y * y);
    p.drawLine(centre + QPointF(-half, y * radius), centre + QPointF(half, y * radius));
  }
  p.restore();
}

void ViewBase(QPainter& p, const QRectF& rect) {
  p.fillRect(rect, Vertical(rect, kViewTop, kViewBottom));
}

void GreyPane(QPainter& p, const QRectF& rect) {
  Pane(p, rect, 6, kPaneTop, kPaneBottom, kPaneBorder);
}

// A band of the Setup view: a pane with a darker header strip that carries the caption.
void Band(QPainter& p, const QRectF& rect, qreal headerHeight) {
  GreyPane(p, rect);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  // One pixel inside the pane, so the square header strip keeps off the border and follows the
  // rounded corners.
  clip.addRoundedRect(rect.adjusted(1, 1, -1, -1), 5, 5);
  p.setClipPath(clip);
  const QRectF header(rect.left(), rect.top(), rect.width(), headerHeight);
  p.fillRect(header, Vertical(header, QColor(206, 211, 218), QColor(180, 187, 196)));
  p.setPen(QPen(QColor(150, 157, 167), 1));
  // The half pixel centres the line on a pixel row: a band at 8 with a 27 high header gets it at
  // 35.5, which fills row 35.
  p.drawLine(QPointF(rect.left(), header.bottom() + 0.5),
             QPointF(rect.right(), header.bottom() + 0.5));
  // Also drops the clip; otherwise the next band on the same painter would be cut to this one.
  p.restore();
}

QImage DgpsRow(const QColor& top, const QColor& bottom, int scale) {
  QImage image = Blank(272, 34, scale);
  QPainter p(&image);
  Pane(p, QRectF(6, 2, 262, 30), 4, top, bottom, QColor(120, 127, 137));
  return image;
}

}  // namespace

QImage TitleBar(int scale) {
  QImage image = Blank(648, 30, scale);
  QPainter p(&image);
  const QRectF all(0, 0, 648, 30);
  p.fillRect(all, Vertical(all, QColor(60, 65, 74), QColor(30, 33, 39)));
  p.fillRect(QRectF(0, 0, 648, 1), QColor(88, 94, 104));
  p.fillRect(QRectF(0, 29, 648, 1), QColor(16, 18, 21));
  Globe(p, QPointF(22, 15), 9);
  return image;
}

QImage ToolBar(int scale) {
  QImage image = Blank(648, 26, scale);
  QPainter p(&image);
  const QRectF all(0, 0, 648, 26);
  // Built by hand because it needs three colours, where Vertical is given two.
  QLinearGradient gradient(all.topLeft(), all.bottomLeft());
  gradient.setColorAt(0, QColor(255, 196, 96));
  gradient.setColorAt(0.45, QColor(246, 160, 52));
  gradient.setColorAt(1, QColor(220, 118, 18));
  p.fillRect(all, gradient);
  p.fillRect(QRectF(0, 0, 648, 1), QColor(255, 222, 150));
  p.fillRect(QRectF(0, 25, 648, 1), QColor(150, 76, 6));
  return image;
}

QImage StatusView(int scale) {
  QImage image = Blank(648, 405, scale);
  QPainter p(&image);
  ViewBase(p, QRectF(0, 0, 648, 405));
  GreyPane(p, QRectF(3, 5, 349, 224));    // link settings and the sentence echo
  GreyPane(p, QRectF(357, 5, 288, 224));  // sky plot and restarts
  GreyPane(p, QRectF(3, 232, 350, 168));  // position, time and motion
  return image;
}

QImage SetupView(int scale) {
  QImage image = Blank(648, 405, scale);
  QPainter p(&image);
  ViewBase(p, QRectF(0, 0, 648, 405));
  Band(p, QRectF(3, 8, 350, 196), 27);      // NMEA Output-Setting
  Band(p, QRectF(3, 208, 350, 100), 27);    // Fix Update-Rate
  Band(p, QRectF(3, 312, 350, 90), 20);     // DGPS
  Band(p, QRectF(360, 8, 285, 125), 27);    // AGPS
  Band(p, QRectF(360, 137, 285, 64), 26);   // LOG
  Band(p, QRectF(360, 204, 285, 103), 21);  // Firmware Version
  // The program's name stands in white on a dark band of its own.
  const QRectF brand(360, 311, 285, 91);
  Pane(p, brand, 6, QColor(58, 63, 72), QColor(28, 31, 37), QColor(16, 18, 21));
  // Painted after the pane, which would cover it, and 6 short at each side to stay clear of the
  // corners.
  p.fillRect(QRectF(brand.left() + 6, brand.top() + 1, brand.width() - 12, 2), kOrange);
  Globe(p, QPointF(398, 352), 22);
  return image;
}

QImage DgpsStatus(int scale) {
  return DgpsRow(QColor(218, 223, 229), QColor(192, 199, 207), scale);
}

QImage DgpsSetting(int scale) {
  return DgpsRow(QColor(250, 251, 252), QColor(226, 230, 234), scale);
}

}  // namespace quelmar::pictures
