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
#include "ctl/Replies.h"
#include "ctl/ReplyTexts.h"
#include "protocol/Upload.h"

namespace quelmar::ctl {

using protocol::Stored;
namespace fs = std::filesystem;

namespace {

int Fail(const std::string& line) {
  std::fprintf(stderr, "quelmar-ctl: %s\n", line.c_str());
  return kFailed;
}

std::string WithoutLineBreaks(const Failure& failure) {
  return OneLine(Explain(failure));
}

int Status(const Options& options, ReceiverLink& link) {
  const auto status = Ask<decode::EpoStatus>(link, Stored::QueryEpoStatus);
  if (!status) {
    ReportNoAnswer(link, "PMTK607");
    return Interrupted() ? kInterrupted : kNoAnswer;
  }
  std::printf("%s\n", options.json ? EpoJson(*status).Text().c_str() : EpoText(*status).c_str());
  return kDone;
}

int Erase(ReceiverLink& link) {
  command::SendStored(link, Stored::EraseEpo);
  return ReportAcknowledgement(link, 127, "Cleaned EPO Data");
}

// Progress on a terminal: one line rewritten in place; otherwise a plain line per percent.
class Progress {
 public:
  explicit Progress(int total) : total_(total), terminal_(::isatty(STDOUT_FILENO) == 1) {}

  void Sent(int percent) {
    ++sent_;
    if (terminal_) {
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
  if (!settings) return Fail(WithoutLineBreaks(settings.error()));
  std::printf("Downloading EPO File...\n");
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
  if (!downloaded) return Fail(WithoutLineBreaks(downloaded.error()));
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
    return Fail(WithoutLineBreaks(Under(agps::kCannotOpenEpoFile, file.error())));
  }
  Progress progress((*file)->EpoPacketCount());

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

  // However it ended, interrupted included, the receiver goes back to NMEA at the chosen rate.
  agps::EndUpload(link.Stream(), finish && finish->success, options.baud);
  removeDownload();
  std::this_thread::sleep_for(protocol::kReturnWait);
  const auto back = link.Reopen(options.baud);
  if (!finish) {
    std::fprintf(stderr,
                 "quelmar-ctl: interrupted; the receiver was sent back to NMEA at %lld baud\n",
                 static_cast<long long>(options.baud));
    return kInterrupted;
  }
  if (!back) return Fail("the port could not be opened again: " + WithoutLineBreaks(back.error()));
  if (!finish->success) {
    std::fprintf(stderr, "quelmar-ctl: %s (%.*s)\n", protocol::kUpdateFailed.data(),
                 static_cast<int>(finish->message.size()), finish->message.data());
    return kFailed;
  }
  std::printf("%s (%.*s)\n", protocol::kUpdateSucceeded.data(),
              static_cast<int>(finish->message.size()), finish->message.data());
  return kDone;
}

}  // namespace

int Epo(const Options& options, ReceiverLink& link) {
  const auto& w = options.words;
  const bool update = w.size() == 2 && w[1] == "update";
  if ((!options.epoFile.empty() || !options.epoUrl.empty()) && !update) {
    return BadUsage("--file and --url belong to epo update");
  }
  if (w.size() == 2 && w[1] == "status") return Status(options, link);
  if (w.size() == 2 && w[1] == "erase") return Erase(link);
  if (update) return Update(options, link);
  return BadUsage("epo takes status, erase or update");
}

}  // namespace quelmar::ctl
