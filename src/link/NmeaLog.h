#pragma once

#include <string>
#include <string_view>

#include "text/Result.h"

namespace quelmar::link {

// The NMEA log file: while it is open (LogActive), every sentence that passes the checksum test
// is written to it as received, one unbuffered write per sentence, so the file is complete up to
// the last sentence at every moment.
class NmeaLog {
 public:
  NmeaLog() = default;
  NmeaLog(const NmeaLog&) = delete;
  NmeaLog& operator=(const NmeaLog&) = delete;
  ~NmeaLog();

  bool LogActive() const { return fd_ >= 0; }

  // Creates the file anew (an existing one is emptied) and starts logging into it; a log that
  // was open is closed first. A file that another writer holds locked (another program, a
  // second copy of this one) is refused and left untouched. On failure logging is off; the
  // failure names the path and the reason.
  Result<> Open(const std::string& path);
  void Close();

  // One write of exactly these bytes; a failed write loses that sentence only.
  void Write(std::string_view bytes);

 private:
  int fd_ = -1;
};

}  // namespace quelmar::link
