#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "link/ByteSource.h"
#include "link/SuspendedThread.h"

namespace quelmar::link {

// ReceiveThread: listens to the receiver. Sleeps until bytes arrive, cuts them into sentences and
// hands those completed within kGathering of the first, in one synchronised call, to the
// dispatcher on the user-interface thread one after the other, blocking until it has returned. When
// the source has gone (the receiver was unplugged) it says why, through the synchronised call too,
// and ends. Created suspended; Resume starts it, Terminate asks it to stop without waiting.
class ReceiveThread {
 public:
  using Dispatch = std::function<void(std::string_view sentence)>;
  using Lost = std::function<void(const std::string& reason)>;

  // A quarter of a sentence at 4800 baud, half a frame of the window's painting.
  static constexpr std::chrono::milliseconds kGathering{20};

  ReceiveThread(Synchronized synchronized, std::shared_ptr<ByteSource> source, Dispatch dispatch,
                Lost lost = {});
  // Destruction joins. A thread that was terminated ends promptly: its synchronised call gives
  // up unless it is already running.

  void Resume() { thread_.Resume(); }
  void Terminate() { thread_.Terminate(); }
  bool Finished() const { return thread_.Finished(); }
  // Every byte read so far, sentence or not. May be read from any thread.
  std::uint64_t BytesRead() const { return bytesRead_.load(); }

 private:
  void Execute(std::stop_token stop);

  Synchronized synchronized_;
  std::shared_ptr<ByteSource> source_;
  Dispatch dispatch_;
  Lost lost_;
  std::atomic<std::uint64_t> bytesRead_{0};
  SuspendedThread thread_{[this](std::stop_token stop) { Execute(std::move(stop)); }};
};

}  // namespace quelmar::link
