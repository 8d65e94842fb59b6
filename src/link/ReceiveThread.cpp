#include "link/ReceiveThread.h"

#include <algorithm>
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
    auto handOver = [&](std::string_view sentence) {
      return synchronized_([&] { dispatch_(sentence); }, stop);
    };
    while (!stop.stop_requested()) {
      if (const auto gone = source_->Gone()) {
        if (lost_) synchronized_([&] { lost_(*gone); }, stop);
        break;
      }
      const std::size_t waiting = source_->WaitForInput(ByteSource::kForever);
      if (waiting == 0) continue;
      const std::size_t got =
          source_->Read(std::span(readBuffer.data(), std::min(waiting, readBuffer.size())));
      if (got == 0) continue;
      bytesRead_ += got;
      framer.Feed(std::string_view(readBuffer.data(), got), handOver);
    }
  }
  // A finished thread holds on to nothing of the port.
  source_.reset();
}

}  // namespace quelmar::link
