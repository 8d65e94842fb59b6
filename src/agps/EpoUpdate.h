#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "agps/AgpsSettings.h"
#include "agps/EpoFile.h"
#include "agps/EpoUploadThread.h"
#include "agps/FtpDownload.h"
#include "agps/UpdateDisplay.h"
#include "link/LinkSession.h"
#include "link/SuspendedThread.h"
#include "protocol/Upload.h"
#include "text/Result.h"

namespace quelmar::agps {

// The Update button: fetch the EPO file from the assistance server, check it, switch the
// receiver to its binary protocol and hand the port to the upload thread.
class EpoUpdate {
 public:
  struct Settings {
    AgpsSettingsFiles settingsFiles{UserAgpsSettingsFile(), {}};
    std::filesystem::path workingDirectory = ".";  // where the EPO file is kept until uploaded
    std::chrono::milliseconds handOverWait = protocol::kHandOverWait;
    std::chrono::milliseconds silenceLimit = protocol::kSilenceLimit;
    FtpTimeouts ftp;
  };

  EpoUpdate(link::Synchronized synchronized, UpdateDisplay& display, link::LinkSession& link,
            Settings settings);
  EpoUpdate(const EpoUpdate&) = delete;
  EpoUpdate& operator=(const EpoUpdate&) = delete;
  ~EpoUpdate();

  // With the link on: fails for server settings it cannot use; starts the download otherwise. A
  // download that fails, or a file that cannot be used, is shown through the display.
  Result<> StartUpdate();
  // The hand-over, with an accepted file.
  void StartEpoUpload(std::unique_ptr<EpoFile> file);
  // The link goes off: an upload that runs is stopped; it returns the receiver to NMEA first.
  void StopUpload();

 private:
  std::filesystem::path EpoPath() const { return settings_.workingDirectory / kEpoFileName; }
  // On the download thread: the transfer, then its outcome on the user-interface thread.
  void Download(const AgpsSettings& server, std::stop_token stop);
  void Downloaded(const Result<>& downloaded);
  void DownloadFailed(const Failure& failure);
  // The end of an upload on the user-interface thread, the receiver back in NMEA.
  void ShowEnding(const UploadMachine::Finish& outcome, bool deviceGone);

  link::Synchronized synchronized_;
  UpdateDisplay& display_;
  link::LinkSession& link_;
  Settings settings_;
  bool downloading_ = false;  // user-interface thread only, as the next
  bool endingShown_ = false;
  std::unique_ptr<EpoUploadThread> uploadThread_;
  std::unique_ptr<link::SuspendedThread> download_;
};

}  // namespace quelmar::agps
