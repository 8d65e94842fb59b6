#pragma once

#include <string_view>

#include "text/Result.h"

namespace quelmar::agps {

// What the assisted-GPS operations show in the window while they run: the status text of the
// assisted-GPS group and its Update button. The view carries it out; the upload thread calls it
// through the synchronised call only.
class UpdateDisplay {
 public:
  virtual ~UpdateDisplay() = default;

  virtual void ShowDownloading() = 0;          // the download has begun; Update is off meanwhile
  virtual void ShowDownloadFailed() = 0;       // the status is cleared and Update is on again
  virtual void ClearStatus() = 0;              // a download stopped by Off
  virtual void ShowProgress(int percent) = 0;  // of the packets sent
  virtual void ShowUpdateResult(bool success) = 0;  // an upload stopped by Off: how it ended
  // The closing box with `message`, then how it ended, and Update on again.
  virtual void ShowUpdateEnd(bool success, std::string_view message) = 0;
  virtual void ShowErased() = 0;
  // A failure that no handler meets (the download runs on a thread): shown without waiting.
  virtual void ShowFailure(const Failure& failure) = 0;
};

}  // namespace quelmar::agps
