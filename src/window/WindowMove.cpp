/*
 * Filters the drag area's events and, once armed, turns the first motion with the left button held
 * into a single system move.
 */
#include "window/WindowMove.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace quelmar::window {

WindowMove::WindowMove(QWidget& dragArea) : dragArea_(dragArea) {
  dragArea.installEventFilter(this);
}

bool WindowMove::eventFilter(QObject*, QEvent* event) {
  if (!armed_) return false;
  if (event->type() == QEvent::MouseButtonRelease) {
    armed_ = false;
  } else if (event->type() == QEvent::MouseMove &&
             (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
    armed_ = false;
    if (QWindow* handle = dragArea_.window()->windowHandle()) handle->startSystemMove();
  }
  // False on both paths, so the drag area still receives what is watched here.
  return false;
}

}  // namespace quelmar::window
