#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "NullUi.h"

namespace quelmar::bench {

// NullUi with a user-interface thread of its own: synchronised calls are handed to it and the
// caller waits, as with the real window, so the thread hop is part of what is measured.
class UiThread : public NullUi {
 public:
  UiThread() : thread_([this](std::stop_token stop) { Run(stop); }) {}
  ~UiThread() override {
    thread_.request_stop();
    changed_.notify_all();
  }

  bool Synchronize(const std::function<void()>& call, std::stop_token stop) override {
    if (std::this_thread::get_id() == thread_.get_id()) {
      call();
      return true;
    }
    std::unique_lock lock(mutex_);
    if (stop.stop_requested()) return false;
    bool done = false;
    queue_.push_back([&] {
      call();
      std::lock_guard guard(mutex_);
      done = true;
    });
    changed_.notify_all();
    changed_.wait(lock, [&] { return done; });
    return true;
  }

  // Runs `call` on the user-interface thread and waits for it (handlers, as the window would).
  void Post(const std::function<void()>& call) { Synchronize(call, {}); }

 private:
  void Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      changed_.wait(lock, [&] { return stop.stop_requested() || !queue_.empty(); });
      while (!queue_.empty()) {
        auto next = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        next();
        changed_.notify_all();
        lock.lock();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  std::jthread thread_;
};

}  // namespace quelmar::bench
