#include "link/ReceiveThread.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <pthread.h>

#include "link/SentenceFramer.h"

namespace quelmar::link {

ReceiveThread::ReceiveThread(Synchronized synchronized, std::shared_ptr<ByteSource> source,
                             Dispatch dispatch, Lost lost)
    : synchronized_(std::move(synchronized)),
      source_(std::move(source)),
      dispatch_(std::move(dispatch)),
      lost_(std::move(lost)) {}

void ReceiveThread::Execute(std::stop_token stop) {
  pthread_setname_np(pthread_self(), "ReceiveThread");
  {
    std::stop_callback wakeOnStop(stop, [this] { source_->Wake(); });
    SentenceFramer framer;
    std::vector<char> readBuffer(SentenceFramer::kMaxChunk);
    std::vector<std::string> gathered;
    const auto gather = [&gathered](std::string_view sentence) {
      gathered.emplace_back(sentence);
      return true;
    };
    while (!stop.stop_requested()) {
      if (const auto gone = source_->Gone()) {
        if (lost_) synchronized_([&] { lost_(*gone); }, stop);
        break;
      }
      // A receiver sends a fix as a burst of sentences a few milliseconds apart, and each hand-over
      // wakes both threads: what the burst completes within kGathering of its first sentence goes
      // over in one call.
      std::optional<std::chrono::steady_clock::time_point> due;
      for (auto wait = ByteSource::kForever; !stop.stop_requested();) {
        const std::size_t waiting = source_->WaitForInput(wait);
        if (waiting == 0) break;
        const std::size_t got =
            source_->Read(std::span(readBuffer.data(), std::min(waiting, readBuffer.size())));
        if (got == 0) break;
        bytesRead_ += got;
        framer.Feed(std::string_view(readBuffer.data(), got), gather);
        if (gathered.empty()) continue;
        if (!due) due = std::chrono::steady_clock::now() + kGathering;
        wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            *due - std::chrono::steady_clock::now());
        if (wait.count() <= 0) break;
      }
      if (gathered.empty()) continue;
      // A sentence may switch the link off: those after it are not for the window any more.
      synchronized_(
          [&] {
            for (const std::string& sentence : gathered) {
              if (stop.stop_requested()) break;
              dispatch_(sentence);
            }
          },
          stop);
      gathered.clear();
    }
  }
  // A finished thread holds on to nothing of the port.
  source_.reset();
}

}  // namespace quelmar::link
