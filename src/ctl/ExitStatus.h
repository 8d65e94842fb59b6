#pragma once

namespace quelmar::ctl {

// The command's exit statuses, as scripts test them.
enum ExitStatus : int {
  kDone = 0,
  kFailed = 1,         // refused by the receiver, or something failed (port, server, file)
  kNoAnswer = 2,       // the receiver did not answer within the time limit
  kInterrupted = 130,  // Ctrl-C or a termination request; the receiver is left in NMEA
  kBadUsage = 64,
};

}  // namespace quelmar::ctl
