#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "FakeUi.h"
#include "link/FdStream.h"
#include "link/ReceiveThread.h"
#include "session/Program.h"

namespace quelmar::testing {

// The program's receive path as the tests drive it: the window (FakeUi), the program, and a
// receive thread on `stream` that hands each sentence to `onSentence`, the program's own dispatch
// when none is given. With SyncMode::Queued the sentences wait for the test's thread to drain
// them, so what it reads is never half-drawn.
class ReceivePath {
 public:
  ReceivePath(session::Platform platform, std::shared_ptr<link::FdStream> stream,
              FakeUi::SyncMode mode = FakeUi::SyncMode::Direct,
              std::function<void(std::string_view)> onSentence = {})
      : program(ui, std::move(platform)), stream_(std::move(stream)) {
    ui.SetSyncMode(mode);
    if (!onSentence) onSentence = [this](std::string_view s) { program.DispatchSentence(s); };
    thread_ = std::make_unique<link::ReceiveThread>(session::OnUserInterface(ui), stream_,
                                                    std::move(onSentence));
    thread_->Resume();
  }
  ReceivePath(const ReceivePath&) = delete;
  ReceivePath& operator=(const ReceivePath&) = delete;
  ~ReceivePath() {
    thread_->Terminate();
    stream_->Close();
    thread_.reset();
  }

  FakeUi ui;
  session::Program program;

 private:
  std::shared_ptr<link::FdStream> stream_;
  std::unique_ptr<link::ReceiveThread> thread_;
};

}  // namespace quelmar::testing
