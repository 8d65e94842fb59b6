#pragma once

#include "decode/Dispatcher.h"
#include "decode/HostSettings.h"
#include "decode/NmeaLog.h"
#include "decode/ReceiverState.h"
#include "ui/Ui.h"

namespace quelmar::session {

// What the program takes from the computer it runs on; tests supply their own.
struct Platform {
  decode::HostSettings host;
};

// The one running program: its process-wide state and the handler of every window event, by the
// handler's name. The window calls the handlers on the user-interface thread, each through
// RunHandler so that an escaping error is shown.
class Program {
 public:
  Program(ui::Ui& ui, Platform platform);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // --- window start and end
  void FormCreate();
  // The window is about to close: the link is switched off first, so no sentence reaches a
  // window that no longer exists.
  void FormClose();
  void FormDestroy();

  decode::SentenceDispatcher& Dispatcher() { return dispatcher_; }
  decode::ReceiverState& State() { return state_; }

 private:
  ui::Ui& ui_;
  Platform platform_;
  decode::ReceiverState state_;
  decode::NmeaLog log_;
  decode::SentenceDispatcher dispatcher_;
};

}  // namespace quelmar::session
