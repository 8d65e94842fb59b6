#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stop_token>
#include <string>
#include <thread>

#include "agps/AgpsSettings.h"
#include "agps/BinaryPacket.h"
#include "agps/EpoFile.h"
#include "agps/FtpDownload.h"
#include "agps/UploadDriver.h"
#include "agps/UploadMachine.h"
#include "command/CommandFraming.h"
#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"
#include "ctl/Json.h"
#include "ctl/Replies.h"
#include "ctl/ReplyTexts.h"
#include "protocol/Upload.h"

namespace quelmar::ctl {

using protocol::Stored;
namespace fs = std::filesystem;

namespace {

std::string WithoutLineBreaks(const Failure& failure) {
  return OneLine(Explain(failure));
}

int Status(const Options& options, ReceiverLink& link) {
  const auto status = Ask<decode::EpoStatus>(link, Stored::QueryEpoStatus);
  if (!status) {
    if (Interrupted()) return kInterrupted;
    return Outcome(options, kNoAnswer, NoAnswerText(link, "PMTK607"));
  }
  std::printf("%s\n", options.json ? EpoJson(*status).Text().c_str() : EpoText(*status).c_str());
  return kDone;
}

int Erase(const Options& options, ReceiverLink& link) {
  command::SendStored(link, Stored::EraseEpo);
  return ReportAcknowledgement(options, link, 127, "Cleaned EPO Data");
}

// Progress on a terminal: one line rewritten in place; otherwise a plain line per percent, or
// with --json an object per percent.
class Progress {
 public:
  Progress(int total, bool json)
      : total_(total), terminal_(!json && ::isatty(STDOUT_FILENO) == 1), json_(json) {}

  void Sent(int percent) {
    ++sent_;
    if (json_ && percent != shown_) {
      std::printf("%s\n", JsonObject()
                              .Add("class", "progress")
                              .Add("sent", sent_)
                              .Add("total", total_)
                              .Add("percent", percent)
                              .Text()
                              .c_str());
    } else if (terminal_) {
      const auto elapsed = std::chrono::steady_clock::now() - start_;
      const auto left =
          std::chrono::duration_cast<std::chrono::seconds>(elapsed * (total_ - sent_) / sent_);
      std::printf("\rUpdating now... %d/%d packets %3d %%, %lld s left ", sent_, total_, percent,
                  static_cast<long long>(left.count()));
    } else if (percent != shown_) {
      std::printf("Updating now... %d %%\n", percent);
    }
    shown_ = percent;
    std::fflush(stdout);
  }
  void End() {
    if (terminal_ && sent_ > 0) std::printf("\n");
  }

 private:
  int total_;
  bool terminal_;
  bool json_;
  int sent_ = 0;
  int shown_ = -1;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Where the EPO file comes from: a file the user has (kept), or a download (deleted after).
struct Source {
  fs::path file;
  bool downloaded;
};

std::variant<Source, int> Fetch(const Options& options) {
  if (!options.epoFile.empty()) {
    // The user's own file may be a link: the file it names is opened.
    std::error_code unresolved;
    const fs::path resolved = fs::canonical(options.epoFile, unresolved);
    return Source{unresolved ? fs::path(options.epoFile) : resolved, false};
  }
  // A URL of the command line brings its own account, if any: the settings file plays no part.
  agps::AgpsSettings fromUrl;
  fromUrl.url = options.epoUrl;
  const auto settings = options.epoUrl.empty()
                            ? agps::LoadAgpsSettings(
                                  {agps::UserAgpsSettingsFile(), agps::InstalledAgpsSettingsFile()})
                            : Result<agps::AgpsSettings>(fromUrl);
  if (!settings) return Outcome(options, kFailed, WithoutLineBreaks(settings.error()));
  if (!options.json) std::printf("Downloading EPO File...\n");
  std::fflush(stdout);
  const fs::path destination = agps::kEpoFileName;
  // Ctrl-C cancels the transfer: the signal only sets a flag, so a watcher turns it into the
  // download's stop request.
  std::stop_source cancel;
  std::jthread watcher([&cancel](std::stop_token done) {
    while (!done.stop_requested() && !Interrupted())
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (Interrupted()) cancel.request_stop();
  });
  const auto downloaded = agps::DownloadFile(*settings, agps::kEpoFileName, destination,
                                             agps::kLargestEpoFile, {}, cancel.get_token());
  watcher.request_stop();
  if (!downloaded && Interrupted()) return kInterrupted;
  if (!downloaded) return Outcome(options, kFailed, WithoutLineBreaks(downloaded.error()));
  return Source{destination, true};
}

int Update(const Options& options, ReceiverLink& link) {
  const auto fetched = Fetch(options);
  if (const int* status = std::get_if<int>(&fetched)) return *status;
  const Source source = std::get<Source>(fetched);
  auto removeDownload = [&] {
    std::error_code ignored;
    if (source.downloaded) fs::remove(source.file, ignored);
  };
  if (Interrupted()) {
    removeDownload();
    return kInterrupted;
  }
  auto file = agps::EpoFile::OpenEpoFile(source.file);
  if (!file) {
    removeDownload();
    return Outcome(options, kFailed,
                   WithoutLineBreaks(Under(agps::kCannotOpenEpoFile, file.error())));
  }
  Progress progress((*file)->EpoPacketCount(), options.json);

  command::SendStored(link, Stored::SwitchToBinary);
  std::this_thread::sleep_for(protocol::kHandOverWait);
  agps::UploadMachine machine(std::move(*file), agps::UploadMachine::Clock::now(),
                              protocol::kSilenceLimit);
  std::optional<agps::UploadMachine::Finish> finish;
  if (const auto reopened = link.Reopen(protocol::kUploadBaud); reopened) {
    finish = agps::RunUpload(
        link.Stream(), machine, [&](int percent) { progress.Sent(percent); }, Interrupted);
  } else {
    finish = agps::UploadMachine::Finish{false, protocol::kAckFailed};
  }
  progress.End();
  // A receiver that has gone takes no way back to NMEA: there is nothing to send it or reopen.
  if (finish && link.Stream().Gone()) {
    removeDownload();
    return Outcome(
        options, kFailed,
        std::string(protocol::kUpdateFailed) + " (the receiver on " + link.Device() + " has gone)");
  }

  // However it ended, interrupted included, the receiver goes back to NMEA at the chosen rate.
  agps::EndUpload(link.Stream(), finish && finish->success, options.baud);
  removeDownload();
  std::this_thread::sleep_for(protocol::kReturnWait);
  const auto back = link.Reopen(options.baud);
  if (!finish) {
    std::fprintf(stderr,
                 "quelmar-ctl: interrupted; the receiver was sent back to NMEA at %lld baud\n",
                 static_cast<long long>(options.baud));
    return Outcome(options, kInterrupted, "");
  }
  if (!back)
    return Outcome(options, kFailed,
                   "the port could not be opened again: " + WithoutLineBreaks(back.error()));
  const std::string message(finish->message);
  if (!finish->success)
    return Outcome(options, kFailed, std::string(protocol::kUpdateFailed) + " (" + message + ")");
  return Outcome(options, kDone, std::string(protocol::kUpdateSucceeded) + " (" + message + ")");
}

}  // namespace

int CheckEpo(const Options& options) {
  const std::string& what = options.words[1];
  if (what != "status" && what != "erase" && what != "update")
    return BadUsage("epo takes status, erase or update");
  std::error_code error;
  if (!options.epoFile.empty() && !fs::exists(options.epoFile, error))
    return Outcome(options, kFailed, options.epoFile + ": no such file");
  return kDone;
}

int Epo(const Options& options, ReceiverLink& link) {
  const std::string& what = options.words[1];
  if (what == "status") return Status(options, link);
  if (what == "erase") return Erase(options, link);
  return Update(options, link);
}

}  // namespace quelmar::ctl
