#include "agps/EpoUpdate.h"

#include <thread>

#include "command/CommandFraming.h"
#include "decode/NumberText.h"
#include "ui/Error.h"

namespace quelmar::agps {

using ui::Control;

namespace {
constexpr std::int64_t kUploadBaud = 115200;
}

EpoUpdate::EpoUpdate(ui::Ui& ui, link::LinkSession& link, Settings settings)
    : ui_(ui), link_(link), settings_(std::move(settings)) {
  link_.SetUploadStop([this] { StopUpload(); });
}

EpoUpdate::~EpoUpdate() {
  link_.SetUploadStop({});
}

void EpoUpdate::SetErrorDisplay(std::function<void(const Error&)> show) {
  showError_ = std::move(show);
}

void EpoUpdate::Button3Click() {
  uploadThread_.reset();
  download_.reset();  // one that Off stopped ends within about a second
  UploadRunning_.store(false);
  endingShown_ = false;
  if (ui_.Text(Control::Button1) == "On") {
    ui_.ShowMessage({"Warning", "No connected.", ui::Icon::Warning, ui::Buttons::Ok, ""});
    return;
  }
  ui_.SetEnabled(Control::Button3, false);
  ui_.SetText(Control::Label39, "Downloading EPO File...\r\n");
  AgpsSettings server;
  try {
    server = LoadAgpsSettings(settings_.settingsFiles);
  } catch (const Error&) {
    ui_.SetText(Control::Label39, "");
    ui_.SetEnabled(Control::Button3, true);
    throw;
  }
  // The transfer runs off the user-interface thread, so the window stays responsive; its
  // outcome comes back to it.
  downloading_ = true;
  download_ = std::make_unique<link::SuspendedThread>(
      [this, server](std::stop_token stop) { Download(server, std::move(stop)); });
  download_->Resume();
}

void EpoUpdate::Download(const AgpsSettings& server, std::stop_token stop) {
  const auto failure =
      DownloadFile(server, kEpoFileName, EpoPath(), kLargestEpoFile, settings_.ftp, stop);
  if (!ui_.Synchronize([&] { Downloaded(server, failure); }, stop)) {
    // Off came first: nothing of the download stays.
    std::error_code ignored;
    std::filesystem::remove(EpoPath(), ignored);
  }
}

void EpoUpdate::Downloaded(const AgpsSettings& server, const std::optional<std::string>& failure) {
  downloading_ = false;
  if (failure) {
    return DownloadFailed(
        Error("Failed to connect to AGPS server. \r\nPlease check your network connection.",
              server.server + ":" + std::to_string(server.port) + ": " + *failure));
  }
  auto file = EpoFile::OpenEpoFile(EpoPath());
  if (!file) {
    return DownloadFailed(
        Error("Cannot open EPO file.",
              EpoPath().string() + ": not a file of 60-byte records up to 268800 bytes"));
  }
  StartEpoUpload(std::move(file));
}

void EpoUpdate::DownloadFailed(const Error& error) {
  ui_.SetText(Control::Label39, "");
  ui_.SetEnabled(Control::Button3, true);
  if (showError_) showError_(error);
}

void EpoUpdate::StartEpoUpload(std::unique_ptr<EpoFile> file) {
  UploadMachine machine(std::move(file), UploadMachine::Clock::now() + settings_.handOverWait,
                        settings_.silenceLimit);
  command::SendSentence(link_, "$PMTK253,1,115200*00\r\n");
  std::this_thread::sleep_for(settings_.handOverWait);
  UploadRunning_.store(true);
  // The baud box cannot change while the link is on: its rate is the one to return to.
  const std::int64_t returnBaud = decode::LeadingInteger(ui_.Text(Control::ComboBox2));
  auto port = link_.HandOverForUpload(kUploadBaud);
  EPO_PARSE::Ending ending{EpoPath(), returnBaud,
                           [this](const UploadMachine::Finish& outcome) { ShowEnding(outcome); },
                           &UploadRunning_};
  uploadThread_ =
      std::make_unique<EPO_PARSE>(ui_, std::move(port), std::move(machine), std::move(ending));
  uploadThread_->Resume();
}

void EpoUpdate::ShowEnding(const UploadMachine::Finish& outcome) {
  endingShown_ = true;
  ui_.ShowMessage(
      {std::string(outcome.message), "AGPS Message", ui::Icon::None, ui::Buttons::Ok, ""});
  ui_.SetText(Control::Label39, outcome.success ? "Update Success" : "Update Failed!");
  ui_.SetEnabled(Control::Button3, true);
  link_.ReturnFromUpload();
}

void EpoUpdate::StopUpload() {
  if (downloading_) {
    // Cancelled at the transfer's next progress report; the thread removes what arrived.
    download_->Terminate();
    downloading_ = false;
    ui_.SetText(Control::Label39, "");
  }
  if (!uploadThread_) return;
  uploadThread_->Terminate();
  // Inside the ending itself (the port it gave back was lost): the thread waits for this very
  // call and ends after it.
  if (endingShown_) return;
  // The thread waits for the user-interface thread only in calls that a stop drops, so this is
  // short: it sends the receiver back to NMEA and ends.
  uploadThread_->Join();
  ui_.SetText(Control::Label39, uploadThread_->Succeeded() ? "Update Success" : "Update Failed!");
  endingShown_ = true;
}

}  // namespace quelmar::agps
