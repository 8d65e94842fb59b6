#include "window/DefaultButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quelmar::window {

DefaultButton::DefaultButton(QWidget& window, QPushButton& button)
    : window_(window), button_(button) {
  qApp->installEventFilter(this);
}

DefaultButton::~DefaultButton() {
  qApp->removeEventFilter(this);
}

bool DefaultButton::TakesEnterItself(const QWidget& focus) const {
  return qobject_cast<const QPushButton*>(&focus) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(&focus) != nullptr;
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Decided once, on the delivery to the focused control itself, not again as the event travels
  // up to its parents.
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || watched != focus || !window_.isAncestorOf(focus)) return false;
  if (TakesEnterItself(*focus) || !button_.isEnabled() || !button_.isVisible()) return false;
  button_.click();
  return true;
}

}  // namespace quelmar::window
