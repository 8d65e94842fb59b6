// The assisted-GPS upload as the upload thread drives it, from arbitrary receiver bytes: rounds,
// reads of any length and the passing of time, in the order the input gives. Whatever the
// receiver sends, the data packets go out numbered from 0 without a gap or a repeat, each whole,
// the progress never runs back or past 100 %, success comes only after the last packet, and an
// upload that has ended does nothing more.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "agps/UploadMachine.h"

using namespace quelmar::agps;
using namespace std::chrono_literals;

namespace {

// EPO files of seven records (three packets, the last one padded) and thirteen (five), in the
// temporary folder: the EPO file is never opened through a link, which /proc/self/fd names are.
std::string EpoFileOf(std::size_t records) {
  std::string path = "/tmp/quelmar-fuzz-epo-XXXXXX";
  const int fd = ::mkstemp(path.data());
  std::string bytes(records * kEpoRecordSize, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  ::close(fd);
  // Gone when the fuzzer ends; the name stays valid while it runs.
  static std::vector<std::string> made;
  made.push_back(path);
  static const bool cleanUp = [] {
    std::atexit([] {
      for (const auto& file : made) ::unlink(file.c_str());
    });
    return true;
  }();
  (void)cleanUp;
  return path;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

class Upload {
 public:
  Upload(const std::string& file, int packets) : total_(packets) {
    auto epo = EpoFile::OpenEpoFile(file);
    Check(static_cast<bool>(epo));
    machine_.emplace(std::move(*epo), now_, 10s);
  }

  void Tick() { Take(machine_->Step(UploadMachine::Tick{now_})); }
  void Wait(std::chrono::milliseconds time) { now_ += time; }
  void Receive(std::span<const std::uint8_t> bytes) {
    Take(machine_->Step(UploadMachine::BytesRead{bytes, now_}));
  }

 private:
  void Take(const UploadMachine::Action& action) {
    if (ended_) {
      Check(std::holds_alternative<std::monostate>(action));  // an ended upload does nothing more
      return;
    }
    if (const auto* send = std::get_if<UploadMachine::Send>(&action)) {
      Check(send->packet[6] + 256 * send->packet[7] == sent_);  // the next in line
      Check(ParseBinaryFrame(send->packet).has_value());
      Check(send->percent >= percent_ && send->percent <= 100);
      percent_ = send->percent;
      ++sent_;
      Check(sent_ <= total_);
    } else if (const auto* finish = std::get_if<UploadMachine::Finish>(&action)) {
      Check(!finish->success || sent_ == total_);  // success only once every packet is out
      Check(machine_->State() == UploadState::Ended);
      ended_ = true;
    }
  }

  UploadMachine::Clock::time_point now_{};
  std::optional<UploadMachine> machine_;
  int total_;
  int sent_ = 0;
  int percent_ = 0;
  bool ended_ = false;
};

}  // namespace

// The first byte picks the file; then each byte is one event: below 0x40 a round, below 0x80 a
// wait of that many times 50 ms and a round, otherwise a read of the next (byte - 0x7F) bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string kFiles[] = {EpoFileOf(7), EpoFileOf(13)};
  constexpr int kPackets[] = {3, 5};
  if (size == 0) return 0;
  Upload upload(kFiles[data[0] % 2], kPackets[data[0] % 2]);
  for (std::size_t at = 1; at < size;) {
    const std::uint8_t event = data[at++];
    if (event < 0x80) {
      if (event >= 0x40) upload.Wait((event - 0x40) * 50ms);
      upload.Tick();
    } else {
      const std::size_t length = std::min<std::size_t>(event - 0x7F, size - at);
      upload.Receive(std::span(data + at, length));
      at += length;
    }
  }
  return 0;
}
