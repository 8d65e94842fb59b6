#include "agps/EpoUpdate.h"

#include <thread>

#include "command/CommandFraming.h"
#include "ui/Readings.h"

namespace quelmar::agps {

namespace {
constexpr std::int64_t kUploadBaud = 115200;
}

EpoUpdate::EpoUpdate(ui::Ui& ui, UpdateDisplay& display, link::LinkSession& link, Settings settings)
    : ui_(ui), display_(display), link_(link), settings_(std::move(settings)) {
  link_.SetUploadStop([this] {
    if (uploadRunning_.load() && uploadThread_) uploadThread_->Terminate();
  });
}

EpoUpdate::~EpoUpdate() {
  link_.SetUploadStop({});
}

Result<> EpoUpdate::StartUpdate() {
  // An upload that was stopped by Off left its thread, and with it the file, behind.
  uploadThread_.reset();
  uploadRunning_.store(false);
  if (!ui::LinkIsOn(ui_)) {
    ui_.ShowMessage({"Warning", "No connected.", ui::Icon::Warning, ui::Buttons::Ok, ""});
    return {};
  }
  display_.ShowDownloading();
  const auto server = LoadAgpsSettings(settings_.settingsFiles);
  if (!server) return DownloadFailed(server.error());
  if (const auto downloaded = DownloadFile(*server, kEpoFileName, EpoPath(), settings_.ftp);
      !downloaded) {
    const std::string where = DownloadSource(*server) + ": ";
    return DownloadFailed(
        Under("Failed to connect to AGPS server. \r\nPlease check your network connection.",
              Failure{where + downloaded.error().message}));
  }
  auto file = EpoFile::OpenEpoFile(EpoPath());
  if (!file) return DownloadFailed(Under("Cannot open EPO file.", file.error()));
  StartEpoUpload(std::move(*file));
  return {};
}

Failure EpoUpdate::DownloadFailed(Failure failure) {
  display_.ShowDownloadFailed();
  return failure;
}

void EpoUpdate::StartEpoUpload(std::unique_ptr<EpoFile> file) {
  UploadMachine machine(std::move(file), UploadMachine::Clock::now() + settings_.handOverWait,
                        settings_.silenceLimit);
  command::SendStored(link_, protocol::Stored::SwitchToBinary);
  std::this_thread::sleep_for(settings_.handOverWait);
  uploadRunning_.store(true);
  auto port = link_.HandOverForUpload(kUploadBaud);
  EpoUploadThread::Ending ending{EpoPath(), [this] { link_.ReturnFromUpload(); }, &uploadRunning_};
  uploadThread_ = std::make_unique<EpoUploadThread>(ui_, display_, std::move(port),
                                                    std::move(machine), std::move(ending));
  uploadThread_->Resume();
}

}  // namespace quelmar::agps
