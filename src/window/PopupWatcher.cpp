#include "window/PopupWatcher.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

namespace quelmar::window {

PopupWatcher::PopupWatcher(QComboBox& combo) : QObject(&combo) {
  combo.view()->installEventFilter(this);
}

bool PopupWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) emit aboutToShow();
  return QObject::eventFilter(watched, event);
}

}  // namespace quelmar::window
