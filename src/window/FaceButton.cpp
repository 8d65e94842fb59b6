#include "window/FaceButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace quelmar::window {

FaceButton::FaceButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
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
  if (face_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, face_);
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
