#pragma once

#include "decode/Dispatcher.h"
#include "decode/HostSettings.h"
#include "decode/NmeaLog.h"
#include "decode/ReceiverState.h"
#include "session/WindowFrame.h"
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

  // --- title bar: drag area, minimise (2) and close (1) buttons
  void Image6MouseDown(MouseButton button);
  void bsSkinSpeedButton1Click();
  void bsSkinSpeedButton1MouseMove();
  void bsSkinSpeedButton1MouseDown();
  void bsSkinSpeedButton1MouseLeave();
  void bsSkinSpeedButton2Click();
  void bsSkinSpeedButton2MouseMove();
  void bsSkinSpeedButton2MouseDown();
  void bsSkinSpeedButton2MouseLeave();

  // --- tool bar: the Status (3) and Setup (4) tabs
  void bsSkinSpeedButton3Click();
  void bsSkinSpeedButton3MouseEnter();
  void bsSkinSpeedButton3MouseLeave();
  void bsSkinSpeedButton3MouseDown();
  void bsSkinSpeedButton3MouseUp();
  void bsSkinSpeedButton4Click();
  void bsSkinSpeedButton4MouseEnter();
  void bsSkinSpeedButton4MouseLeave();
  void bsSkinSpeedButton4MouseDown();
  void bsSkinSpeedButton4MouseUp();

  const WindowFrame& Frame() const { return frame_; }

  decode::SentenceDispatcher& Dispatcher() { return dispatcher_; }
  decode::ReceiverState& State() { return state_; }

 private:
  ui::Ui& ui_;
  Platform platform_;
  decode::ReceiverState state_;
  decode::NmeaLog log_;
  decode::SentenceDispatcher dispatcher_;
  WindowFrame frame_;
};

}  // namespace quelmar::session
