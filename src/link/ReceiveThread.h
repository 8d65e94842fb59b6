#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "link/ByteSource.h"
#include "link/SuspendedThread.h"
#include "ui/Ui.h"

namespace quelmar::link {

// ReceiveThread: listens to the receiver. Waits for bytes, cuts them into sentences and hands each
// one, through the synchronised call, to the dispatcher on the user-interface thread, blocking
// until it has returned. Created suspended; Resume starts it, Terminate asks it to stop without
// waiting.
class ReceiveThread {
 public:
  using Dispatch = std::function<void(std::string_view SentenceBuf)>;
  static constexpr std::chrono::milliseconds kWaitSlice{50};

  ReceiveThread(ui::Ui& ui, std::shared_ptr<ByteSource> source, Dispatch dispatch);
  // Destruction joins. A thread that was terminated ends promptly: its synchronised call gives
  // up unless it is already running.

  void Resume() { thread_.Resume(); }
  void Terminate() { thread_.Terminate(); }
  bool Finished() const { return thread_.Finished(); }
  // Every byte read so far, sentence or not. May be read from any thread.
  std::uint64_t BytesRead() const { return bytesRead_.load(); }

 private:
  void Execute(std::stop_token stop);

  ui::Ui& ui_;
  std::shared_ptr<ByteSource> source_;
  Dispatch dispatch_;
  std::atomic<std::uint64_t> bytesRead_{0};
  SuspendedThread thread_{[this](std::stop_token stop) { Execute(std::move(stop)); }};
};

}  // namespace quelmar::link
