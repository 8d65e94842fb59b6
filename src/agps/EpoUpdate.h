#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "agps/AgpsSettings.h"
#include "agps/EpoFile.h"
#include "agps/EpoUploadThread.h"
#include "agps/FtpDownload.h"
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

  EpoUpdate(ui::Ui& ui, link::LinkSession& link, Settings settings);
  EpoUpdate(const EpoUpdate&) = delete;
  EpoUpdate& operator=(const EpoUpdate&) = delete;
  ~EpoUpdate();

  // Raises quelmar::Error for a failed download or an unusable file.
  void Button3Click();
  // The hand-over, with an accepted file.
  void StartEpoUpload(std::unique_ptr<EpoFile> file);

  bool UploadRunning() const { return UploadRunning_.load(); }

 private:
  std::filesystem::path EpoPath() const { return settings_.workingDirectory / kEpoFileName; }
  void DownloadFailed(const std::string& message, const std::string& reason);
  // The end of an upload on the user-interface thread, the receiver back in NMEA.
  void ShowEnding(const UploadMachine::Finish& outcome);
  // The link goes off: an upload that runs is stopped; it returns the receiver to NMEA first.
  void StopUpload();

  ui::Ui& ui_;
  link::LinkSession& link_;
  Settings settings_;
  std::atomic<bool> UploadRunning_{false};
  bool endingShown_ = false;  // user-interface thread only
  std::unique_ptr<EPO_PARSE> uploadThread_;
};

}  // namespace quelmar::agps
