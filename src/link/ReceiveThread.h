#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "link/ByteSource.h"
#include "ui/Ui.h"

namespace quelmar::link {

// Thread1: listens to the receiver. Waits for bytes, cuts them into sentences and hands each one,
// through the synchronised call, to the dispatcher on the user-interface thread, blocking until
// it has returned. Created suspended; Resume starts it, Terminate asks it to stop without waiting.
class Thread1 {
 public:
  using Dispatch = std::function<void(std::string_view SentenceBuf)>;
  static constexpr std::chrono::milliseconds kWaitSlice{50};

  Thread1(ui::Ui& ui, std::shared_ptr<ByteSource> source, Dispatch dispatch);
  Thread1(const Thread1&) = delete;
  Thread1& operator=(const Thread1&) = delete;
  // Joins. A thread that was terminated ends promptly: its synchronised call gives up unless it
  // is already running.
  ~Thread1();

  void Resume();
  void Terminate();
  bool Finished() const { return finished_.load(); }

 private:
  void Execute(std::stop_token stop);

  ui::Ui& ui_;
  std::shared_ptr<ByteSource> source_;
  Dispatch dispatch_;
  std::atomic<bool> finished_{false};
  std::jthread thread_;
};

}  // namespace quelmar::link
