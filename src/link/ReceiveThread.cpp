#include "link/ReceiveThread.h"

#include <algorithm>
#include <vector>

#include <pthread.h>

#include "link/SentenceFramer.h"

namespace quelmar::link {

Thread1::Thread1(ui::Ui& ui, std::shared_ptr<ByteSource> source, Dispatch dispatch, Lost lost)
    : ui_(ui), source_(std::move(source)), dispatch_(std::move(dispatch)), lost_(std::move(lost)) {}

void Thread1::Execute(std::stop_token stop) {
  pthread_setname_np(pthread_self(), "Thread1");
  {
    std::stop_callback wakeOnStop(stop, [this] { source_->Wake(); });
    SentenceFramer framer;
    std::vector<char> ReadBuf(SentenceFramer::kMaxChunk);
    auto handOver = [&](std::string_view SentenceBuf) {
      return ui_.Synchronize([&] { dispatch_(SentenceBuf); }, stop);
    };
    while (!stop.stop_requested()) {
      if (const auto gone = source_->Gone()) {
        if (lost_) ui_.Synchronize([&] { lost_(*gone); }, stop);
        break;
      }
      const std::size_t waiting = source_->WaitForInput(ByteSource::kForever);
      if (waiting == 0) continue;
      const std::size_t got =
          source_->Read(std::span(ReadBuf.data(), std::min(waiting, ReadBuf.size())));
      if (got == 0) continue;
      framer.Feed(std::string_view(ReadBuf.data(), got), handOver);
    }
  }
  // A finished thread holds on to nothing of the port.
  source_.reset();
}

}  // namespace quelmar::link
