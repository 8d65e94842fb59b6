#include "window/PaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace quelmar::window {

PaintPacer::PaintPacer(QWidget& window) : QObject(&window), window_(window) {
  frameEnd_.setSingleShot(true);
  connect(&frameEnd_, &QTimer::timeout, this, &PaintPacer::PaintNow);
  window_.installEventFilter(this);
}

// The toolkit asks for one paint of everything that has changed and asks again only once that
// paint is done, so a request held back is never lost; it is only answered later.
bool PaintPacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || event->type() != QEvent::UpdateRequest || painting_) return false;
  if (!frameEnd_.isActive()) frameEnd_.start(kFrameMilliseconds);
  return true;
}

void PaintPacer::PaintNow() {
  emit framePainting();
  painting_ = true;
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(&window_, &request);
  painting_ = false;
}

void PaintPacer::PaintAtOnce(const std::function<void()>& change) {
  const bool waiting = frameEnd_.isActive();
  change();
  if (waiting) return;
  // The change's request is still in the queue; held back now, it starts the frame.
  QCoreApplication::sendPostedEvents(&window_, QEvent::UpdateRequest);
  if (!frameEnd_.isActive()) return;
  frameEnd_.stop();
  PaintNow();
}

// Qt folds a request posted while another waits into that one.
void PaintPacer::RequestFrame() {
  QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

}  // namespace quelmar::window
