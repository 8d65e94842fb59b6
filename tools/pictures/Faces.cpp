#include "Faces.h"

#include <QPainterPath>
#include <stdexcept>

#include "Painting.h"

namespace quelmar::pictures {
namespace {

const QColor kTitleButton(70, 75, 84);
const QColor kCloseHot(214, 48, 56);
const QColor kMinimiseHot(44, 124, 214);

QImage TitleButton(int width, int height, QSizeF visible, const QColor& fill, bool cross,
                   int scale) {
  QImage image = Blank(width, height, scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF body(0.5, 0.5, visible.width() - 1, visible.height() - 1);
  p.setPen(QPen(fill.darker(140), 1));
  p.setBrush(Vertical(body, fill.lighter(118), fill));
  p.drawRoundedRect(body, 3, 3);
  const QPointF centre = body.center();
  p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
  if (cross) {
    const qreal arm = 3.5;
    p.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    p.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
  } else {
    p.drawLine(QPointF(centre.x() - 4, centre.y() + 2.5),
               QPointF(centre.x() + 4, centre.y() + 2.5));
  }
  return image;
}

// The tab is seen through a 60 x 26 window (the button's top row lies above the tool bar).
QImage Tab(const QString& word, bool hover, bool whiteLetters, int scale) {
  QImage image = Blank(150, 30, scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF body(2.5, 3.5, 55, 24);
  QPainterPath shape;
  shape.addRoundedRect(body, 5, 5);
  const QColor top = hover ? QColor(140, 212, 104) : QColor(104, 184, 70);
  const QColor bottom = hover ? QColor(86, 168, 56) : QColor(52, 132, 34);
  p.setPen(QPen(QColor(30, 86, 20), 1));
  p.setBrush(Vertical(body, top, bottom));
  p.drawPath(shape);
  p.setPen(QPen(QColor(255, 255, 255, hover ? 140 : 100), 1));
  p.drawLine(QPointF(body.left() + 4, body.top() + 1), QPointF(body.right() - 4, body.top() + 1));
  p.setFont(Lettering(11, true));
  const QRectF text(body.left(), body.top(), body.width(), 21);
  if (whiteLetters) {
    CentredText(p, text, word, Qt::white, QColor(20, 60, 12, 200));
  } else {
    CentredText(p, text, word, QColor(22, 46, 14), QColor(255, 255, 255, 70));
  }
  return image;
}

}  // namespace

QImage DrawFace(const QString& name, int scale) {
  const QString status = QStringLiteral("Status");
  const QString setup = QStringLiteral("Setup");
  if (name == "START") return TitleButton(42, 15, {40, 14}, kTitleButton, true, scale);
  if (name == "START1") return TitleButton(42, 15, {40, 14}, kCloseHot, true, scale);
  if (name == "MINI") return TitleButton(25, 15, {24, 14}, kTitleButton, false, scale);
  if (name == "MINI1") return TitleButton(25, 15, {24, 14}, kMinimiseHot, false, scale);
  if (name == "SSS01") return Tab(status, false, false, scale);
  if (name == "SSS02") return Tab(status, false, true, scale);
  if (name == "SSS03") return Tab(setup, false, false, scale);
  if (name == "SSS04") return Tab(setup, false, true, scale);
  if (name == "SSS05") return Tab(status, true, false, scale);
  if (name == "SSS06") return Tab(setup, true, false, scale);
  if (name == "SSS07") return Tab(status, true, true, scale);
  if (name == "SSS08") return Tab(setup, true, true, scale);
  throw std::invalid_argument("no face named " + name.toStdString());
}

}  // namespace quelmar::pictures
