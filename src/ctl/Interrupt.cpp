#include "ctl/Interrupt.h"

#include <atomic>
#include <csignal>

namespace quelmar::ctl {
namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) {
  interrupted.store(true);
}

}  // namespace

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a closed reader of our output is noticed by the write
}

bool Interrupted() {
  return interrupted.load();
}

}  // namespace quelmar::ctl
