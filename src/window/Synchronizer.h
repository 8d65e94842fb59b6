#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

namespace quelmar::window {

// Runs calls from worker threads on the thread this object lives on (the user-interface thread)
// and blocks each worker until its call has returned. Calls run one at a time, in the order they
// came: a call that shows a modal box spins a nested event loop, and the next call waits for the
// first one to return instead of running inside it. The user-interface thread never waits here.
class Synchronizer : public QObject {
  Q_OBJECT

 public:
  explicit Synchronizer(QObject* parent = nullptr);
  // Releases every worker still waiting: their calls are dropped and they get false.
  ~Synchronizer() override;

  // True once `call` has run; false when `stop` was requested before it started (the call is
  // then dropped). An exception the call throws is rethrown in the calling thread.
  bool Run(const std::function<void()>& call, std::stop_token stop);

 private:
  struct Pending {
    enum class Stage { Queued, Running, Done, Cancelled };
    std::function<void()> call;
    std::stop_token stop;
    Stage stage = Stage::Queued;
    std::exception_ptr failure;
  };

  // Shared with the waiting workers, so one that wakes after this object is gone finds it.
  struct Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Pending>> pending;
  };

  void RunPending();
  static bool Wait(Queue& queue, const std::shared_ptr<Pending>& pending, std::stop_token stop);

  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
  bool running_ = false;  // touched on the user-interface thread only
};

}  // namespace quelmar::window
