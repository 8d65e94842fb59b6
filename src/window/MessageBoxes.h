#pragma once

#include <QObject>
#include <QPointer>
#include "ui/Message.h"
#include "ui/MessageQueue.h"

class QMessageBox;
class QWidget;

namespace quelmar::window {

// Shows the message box and returns the answer. An owned box is application-modal over `owner`.
// An owner-less box blocks nothing but the code that shows it: it waits in a local event loop,
// so the main window stays usable while it is open; it is still a child of `owner`, so it stays
// above the main window instead of slipping behind it.
ui::Answer ShowMessageBox(const ui::Message& message, QWidget* owner);

// The boxes shown without waiting for them: one open at a time, in the order queued, the next
// once the one before has been closed; a handful wait at most, equal ones counted as one. Each is a
// modeless child of the main window, so it stays above it without blocking it, and goes when the
// window goes.
class QueuedBoxes : public QObject {
 public:
  explicit QueuedBoxes(QWidget& owner) : owner_(owner) {}

  void Queue(const ui::Message& message);
  void DropLinkMessages() { waiting_.DropLinkMessages(); }
  // Closes the open box and forgets the queued ones.
  void Clear();

 private:
  void ShowNext();

  QWidget& owner_;
  ui::MessageQueue waiting_;
  QPointer<QMessageBox> open_;
};

}  // namespace quelmar::window
