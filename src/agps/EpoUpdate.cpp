#include "agps/EpoUpdate.h"

#include <thread>

#include "command/CommandFraming.h"

namespace quelmar::agps {

EpoUpdate::EpoUpdate(link::Synchronized synchronized, UpdateDisplay& display,
                     link::LinkSession& link, Settings settings)
    : synchronized_(std::move(synchronized)),
      display_(display),
      link_(link),
      settings_(std::move(settings)) {}

EpoUpdate::~EpoUpdate() = default;

Result<> EpoUpdate::StartUpdate() {
  uploadThread_.reset();
  download_.reset();  // one that Off stopped ends within about a second
  endingShown_ = false;
  display_.ShowDownloading();
  const auto server = LoadAgpsSettings(settings_.settingsFiles);
  if (!server) {
    display_.ShowDownloadFailed();
    return server.error();
  }
  // The transfer runs off the user-interface thread, so the window stays responsive; its
  // outcome comes back to it.
  downloading_ = true;
  download_ = std::make_unique<link::SuspendedThread>(
      [this, settings = *server](std::stop_token stop) { Download(settings, std::move(stop)); });
  download_->Resume();
  return {};
}

void EpoUpdate::Download(const AgpsSettings& server, std::stop_token stop) {
  const auto downloaded =
      DownloadFile(server, kEpoFileName, EpoPath(), kLargestEpoFile, settings_.ftp, stop);
  if (!synchronized_([&] { Downloaded(downloaded); }, stop)) {
    // Off came first: nothing of the download stays.
    std::error_code ignored;
    std::filesystem::remove(EpoPath(), ignored);
  }
}

void EpoUpdate::Downloaded(const Result<>& downloaded) {
  downloading_ = false;
  if (!downloaded) return DownloadFailed(downloaded.error());
  auto file = EpoFile::OpenEpoFile(EpoPath());
  if (!file) return DownloadFailed(Under(kCannotOpenEpoFile, file.error()));
  StartEpoUpload(std::move(*file));
}

void EpoUpdate::DownloadFailed(const Failure& failure) {
  display_.ShowDownloadFailed();
  display_.ShowFailure(failure);
}

void EpoUpdate::StartEpoUpload(std::unique_ptr<EpoFile> file) {
  UploadMachine machine(std::move(file), UploadMachine::Clock::now() + settings_.handOverWait,
                        settings_.silenceLimit);
  command::SendStored(link_, protocol::Stored::SwitchToBinary);
  std::this_thread::sleep_for(settings_.handOverWait);
  // The link's rate is the one to return to.
  const std::int64_t returnBaud = link_.Baud();
  auto port = link_.HandOverForUpload(protocol::kUploadBaud);
  EpoUploadThread::Ending ending{EpoPath(), returnBaud,
                                 [this](const UploadMachine::Finish& outcome, bool deviceGone) {
                                   ShowEnding(outcome, deviceGone);
                                 }};
  uploadThread_ = std::make_unique<EpoUploadThread>(synchronized_, display_, std::move(port),
                                                    std::move(machine), std::move(ending));
  uploadThread_->Resume();
}

void EpoUpdate::ShowEnding(const UploadMachine::Finish& outcome, bool deviceGone) {
  endingShown_ = true;
  // A vanished device: the link's loss, which follows, is the one box the user needs.
  if (deviceGone)
    display_.ShowUpdateResult(false);
  else
    display_.ShowUpdateEnd(outcome.success, outcome.message);
  link_.ReturnFromUpload();
}

void EpoUpdate::StopUpload() {
  if (downloading_) {
    // Cancelled at the transfer's next progress report; the thread removes what arrived.
    download_->Terminate();
    downloading_ = false;
    display_.ClearStatus();
  }
  if (!uploadThread_) return;
  uploadThread_->Terminate();
  // Inside the ending itself (the port it gave back was lost): the thread waits for this very
  // call and ends after it.
  if (endingShown_) return;
  // The thread waits for the user-interface thread only in calls that a stop drops, so this is
  // short: it sends the receiver back to NMEA and ends.
  uploadThread_->Join();
  display_.ShowUpdateResult(uploadThread_->Succeeded());
  endingShown_ = true;
}

}  // namespace quelmar::agps
