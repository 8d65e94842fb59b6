#include "window/FaceButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace quelmar::window {

namespace {

// A dark ring with a white one inside it, so the focus shows on every face and every background.
void PaintFocusRing(QPainter& painter, const QRectF& area) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0, 210), 1));
  painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRoundedRect(area.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
}

}  // namespace

FaceButton::FaceButton(QWidget* parent) : QAbstractButton(parent) {
  // Reached with Tab and pressed with Space; a mouse click does not take the focus.
  setFocusPolicy(Qt::TabFocus);
  // Move reports are wanted with no button held, as hover.
  setMouseTracking(true);
}

void FaceButton::setFace(const QPixmap& face) {
  face_ = face;
  update();
}

QSize FaceButton::sizeHint() const {
  return face_.isNull() ? QSize(16, 16) : face_.deviceIndependentSize().toSize();
}

void FaceButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!face_.isNull()) painter.drawPixmap(0, 0, face_);
  // Around the part that shows: a tab's top row lies outside the tool bar.
  if (hasFocus()) PaintFocusRing(painter, visibleRegion().boundingRect());
}

void FaceButton::enterEvent(QEnterEvent* event) {
  emit mouseEntered();
  QAbstractButton::enterEvent(event);
}

void FaceButton::leaveEvent(QEvent* event) {
  emit mouseLeft();
  QAbstractButton::leaveEvent(event);
}

void FaceButton::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved();
  QAbstractButton::mouseMoveEvent(event);
}

void FaceButton::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button());
  QAbstractButton::mousePressEvent(event);
}

void FaceButton::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->button(), rect().contains(event->position().toPoint()));
  QAbstractButton::mouseReleaseEvent(event);
}

}  // namespace quelmar::window
