#include "window/Synchronizer.h"

#include <QThread>
#include <algorithm>

namespace quelmar::window {

Synchronizer::Synchronizer(QObject* parent) : QObject(parent) {}

Synchronizer::~Synchronizer() {
  std::lock_guard lock(queue_->mutex);
  for (const auto& pending : queue_->pending) pending->stage = Pending::Stage::Cancelled;
  queue_->pending.clear();
  queue_->changed.notify_all();
}

bool Synchronizer::Run(const std::function<void()>& call, std::stop_token stop) {
  if (QThread::currentThread() == thread()) {
    call();
    return true;
  }
  const std::shared_ptr<Queue> queue = queue_;
  auto pending = std::make_shared<Pending>();
  pending->call = call;
  pending->stop = stop;
  {
    std::lock_guard lock(queue->mutex);
    queue->pending.push_back(pending);
  }
  QMetaObject::invokeMethod(this, &Synchronizer::RunPending, Qt::QueuedConnection);
  if (!Wait(*queue, pending, stop)) return false;
  if (pending->failure) std::rethrow_exception(pending->failure);
  return true;
}

bool Synchronizer::Wait(Queue& queue, const std::shared_ptr<Pending>& pending,
                        std::stop_token stop) {
  // Made before the lock is taken: for a stop requested already, the callback runs right here.
  std::stop_callback wake(stop, [&queue] {
    std::lock_guard lock(queue.mutex);
    queue.changed.notify_all();
  });
  std::unique_lock lock(queue.mutex);
  queue.changed.wait(lock, [&] {
    return pending->stage == Pending::Stage::Done || pending->stage == Pending::Stage::Cancelled ||
           (pending->stage == Pending::Stage::Queued && stop.stop_requested());
  });
  if (pending->stage == Pending::Stage::Done) return true;
  pending->stage = Pending::Stage::Cancelled;
  std::erase(queue.pending, pending);
  return false;
}

void Synchronizer::RunPending() {
  // Reached from the nested event loop of a call that is running: that call finishes first, and
  // the loop below then goes on with the next one.
  if (running_) return;
  running_ = true;
  Queue& queue = *queue_;
  for (;;) {
    std::shared_ptr<Pending> next;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.pending.empty()) break;
      next = queue.pending.front();
      queue.pending.pop_front();
      // A worker stopped before its call started gets nothing run for it, even when it has not
      // yet woken to take the call back.
      if (next->stop.stop_requested()) {
        next->stage = Pending::Stage::Cancelled;
        queue.changed.notify_all();
        continue;
      }
      next->stage = Pending::Stage::Running;
    }
    try {
      next->call();
    } catch (...) {
      next->failure = std::current_exception();
    }
    std::lock_guard lock(queue.mutex);
    next->stage = Pending::Stage::Done;
    queue.changed.notify_all();
  }
  running_ = false;
}

}  // namespace quelmar::window
