#include "window/PressWatcher.h"

#include <QMouseEvent>
#include <QWidget>

namespace quelmar::window {

PressWatcher::PressWatcher(QWidget& watched) : QObject(&watched) {
  watched.installEventFilter(this);
}

bool PressWatcher::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    emit pressed(static_cast<QMouseEvent*>(event)->button());
  }
  return false;
}

}  // namespace quelmar::window
