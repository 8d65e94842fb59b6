#pragma once

#include "link/NmeaLog.h"
#include "ui/Ui.h"

namespace quelmar::session {

// StartLog asks for a file and starts recording the sentence stream into it; StopLog ends the
// recording. The buttons' enabled states follow the log state at the next sentence.
class LogButtons {
 public:
  LogButtons(ui::Ui& ui, link::NmeaLog& log) : ui_(ui), log_(log) {}

  void StartLog();
  void StopLog() { log_.Close(); }

 private:
  ui::Ui& ui_;
  link::NmeaLog& log_;
};

}  // namespace quelmar::session
