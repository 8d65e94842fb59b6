#pragma once

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

namespace quelmar::link {

// How a worker thread reaches the user-interface thread (in the program ui::Ui::Synchronize):
// runs `call` there and waits until it has returned; when `stop` is requested before the call has
// started, the call is dropped and false is returned.
using Synchronized = std::function<bool(const std::function<void()>& call, std::stop_token stop)>;

// A worker thread as the receive and upload threads use it: created suspended, started with
// Resume, asked to stop with Terminate (which does not wait; the body polls its stop token),
// and joined when the object goes. Keep it the last member of its owner, so it is joined before
// anything the body uses is destroyed.
class SuspendedThread {
 public:
  explicit SuspendedThread(std::function<void(std::stop_token)> body) : body_(std::move(body)) {}
  SuspendedThread(const SuspendedThread&) = delete;
  SuspendedThread& operator=(const SuspendedThread&) = delete;
  ~SuspendedThread() {
    Terminate();
    Join();
  }

  void Resume() {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) {
      body_(std::move(stop));
      finished_.store(true);
    });
  }
  void Terminate() {
    if (thread_.joinable()) thread_.request_stop();
  }
  // Waits for the body to return. Never from a call the body is waiting for.
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  // The body has returned.
  bool Finished() const { return finished_.load(); }

 private:
  std::function<void(std::stop_token)> body_;
  std::atomic<bool> finished_{false};
  std::jthread thread_;
};

}  // namespace quelmar::link
