#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "agps/AgpsSettings.h"
#include "agps/EpoFile.h"
#include "agps/EpoUploadThread.h"
#include "agps/FtpDownload.h"
#include "agps/UpdateDisplay.h"
#include "link/LinkSession.h"
#include "ui/Ui.h"

namespace quelmar::agps {

// The Update button: fetch the EPO file from the assistance server, check it, switch the
// receiver to its binary protocol and hand the port to the upload thread.
class EpoUpdate {
 public:
  struct Settings {
    AgpsSettingsFiles settingsFiles{UserAgpsSettingsFile(), {}};
    std::filesystem::path workingDirectory = ".";  // where the EPO file is kept until uploaded
    std::chrono::milliseconds handOverWait{1000};  // for the receiver to switch to binary
    std::chrono::milliseconds silenceLimit{10000};
    FtpTimeouts ftp;
  };

  EpoUpdate(ui::Ui& ui, UpdateDisplay& display, link::LinkSession& link, Settings settings);
  EpoUpdate(const EpoUpdate&) = delete;
  EpoUpdate& operator=(const EpoUpdate&) = delete;
  ~EpoUpdate();

  // Fails for settings it cannot use, a failed download or an unusable file.
  Result<> StartUpdate();
  // The hand-over, with an accepted file.
  void StartEpoUpload(std::unique_ptr<EpoFile> file);

  bool UploadRunning() const { return uploadRunning_.load(); }

 private:
  std::filesystem::path EpoPath() const { return settings_.workingDirectory / kEpoFileName; }
  // Gives the Update button back; the failure is passed on to be shown.
  Failure DownloadFailed(Failure failure);

  ui::Ui& ui_;
  UpdateDisplay& display_;
  link::LinkSession& link_;
  Settings settings_;
  std::atomic<bool> uploadRunning_{false};
  std::unique_ptr<EpoUploadThread> uploadThread_;
};

}  // namespace quelmar::agps
