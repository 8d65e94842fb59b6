// A seven-day EPO file uploaded to the virtual receiver with line pacing at 115200 baud and no
// processing delay, by each face: the window's Update (its upload thread) and quelmar-ctl's
// epo update, run in this process. Each one's time from its first data packet to its end, against
// the wire time of every byte both ways at 10 bits a byte; the window's also from the hand-over.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "EpoMaker.h"
#include "Receiver.h"
#include "UiThread.h"
#include "agps/EpoUpdate.h"
#include "ctl/Run.h"
#include "link/LinkSession.h"
#include "protocol/Upload.h"
#include "session/Program.h"
#include "view/EpoView.h"

namespace {

using namespace quelmar;
using namespace std::chrono;
using namespace std::chrono_literals;

// The window's texts the link and the upload read, and the end of the upload.
class UploadUi : public bench::UiThread {
 public:
  std::string Text(ui::Control c) const override {
    if (c == ui::Control::PortBox) return "Com1";
    if (c == ui::Control::BaudBox) return "115200";
    if (c == ui::Control::LinkButton) return "Off";
    return {};
  }
  void SetText(ui::Control c, std::string_view text) override {
    NullUi::SetText(c, text);
    if (c != ui::Control::EpoStatusLabel) return;
    std::lock_guard lock(mutex);
    // The first progress text follows the first data packet's write.
    if (text.starts_with("Updating now") && !firstPacket) firstPacket = steady_clock::now();
    if (!text.starts_with("Update ")) return;
    ended = steady_clock::now();
    outcome = text;
    done.notify_all();
  }
  std::mutex mutex;
  std::condition_variable done;
  std::optional<steady_clock::time_point> firstPacket;
  std::optional<steady_clock::time_point> ended;
  std::string outcome;
};

// Host to receiver from the first data packet on: 299 data packets and the closing one, then the
// return to NMEA; receiver to host: one acknowledgement per packet.
constexpr double kSendingWire = (299 * (191.0 + 12) + 191 + 14) * 10 / 115200;

// The command's epo update of `epo` on `device`, its standard output read through a pipe: the
// time from its first progress line (written after the first data packet) to its result line.
std::optional<double> CommandUpload(const std::string& device, const std::string& epo) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(out[1], STDOUT_FILENO);
  ::close(out[1]);
  std::optional<steady_clock::time_point> first, last;
  std::string result;
  std::thread reader([&] {
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1) {
      if (c != '\n') {
        line += c;
        continue;
      }
      if (line.starts_with("Updating now") && !first) first = steady_clock::now();
      if (line.starts_with("Update ")) {
        last = steady_clock::now();
        result = line;
      }
      line.clear();
    }
  });
  std::vector<std::string> words = {"quelmar-ctl", "--port", device,   "--baud", "115200",
                                    "epo",         "update", "--file", epo};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  const int status = quelmar::ctl::Run(static_cast<int>(argv.size()), argv.data());
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  reader.join();
  ::close(out[0]);
  if (status != 0 || !first || !last) return std::nullopt;
  std::printf("command: %s\n", result.c_str());
  return duration<double>(*last - *first).count();
}

}  // namespace

int main() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("quelmar-bench-upload-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "ports");
  std::filesystem::create_directories(dir / "sys");

  receiver::ReceiverOptions options;
  options.pace = true;
  receiver::Receiver receiver(options);
  std::thread receiverThread([&] { receiver.Run(); });
  std::filesystem::create_symlink(receiver.DevicePath(), dir / "ports" / "com1");

  UploadUi ui;
  struct SilentListener final : link::LinkListener {
    void SentenceReceived(std::string_view) override {}
    void LinkLost(const Failure&) override {}
    void PortClosing() override {}
  } listener;
  link::LinkSession link(session::OnUserInterface(ui), listener,
                         link::PortCatalogue({dir / "ports", dir / "sys", "/dev"}));
  agps::EpoUpdate::Settings settings;
  settings.workingDirectory = dir;
  view::EpoView display(ui, agps::SystemLocalTime, 0, [](const Failure&) {});
  agps::EpoUpdate update(session::OnUserInterface(ui), display, link, settings);
  const double now = duration<double>(system_clock::now().time_since_epoch()).count();
  if (!receiver::WriteEpoFile(dir / agps::kEpoFileName, 7, now).empty()) return 1;

  bool opened = false;
  ui.Post([&] { opened = static_cast<bool>(link.OpenPort("Com1", 115200)); });
  std::this_thread::sleep_for(500ms);
  if (!opened) {
    std::fprintf(stderr, "the receiver's port did not open\n");
    return 1;
  }
  steady_clock::time_point handedOver;
  ui.Post([&] {
    update.StartEpoUpload(*agps::EpoFile::OpenEpoFile(dir / agps::kEpoFileName));
    handedOver = steady_clock::now();
  });
  {
    std::unique_lock lock(ui.mutex);
    ui.done.wait_for(lock, 60s, [&] { return ui.ended.has_value(); });
  }
  if (!ui.ended) {
    std::fprintf(stderr, "the upload did not end\n");
    return 1;
  }
  // Host to receiver: 299 data packets and the closing one, then the return to NMEA. Receiver to
  // host: the switch's acknowledgement and one acknowledgement per packet.
  constexpr double kBytes = 300 * 191.0 + 14 + 12 + 300 * 12.0;
  const double wire = kBytes * 10 / 115200;
  const double elapsed = duration<double>(*ui.ended - handedOver).count();
  std::printf(
      "7-day upload at 115200 baud, paced: %.2f s (%s); wire time of its %.0f bytes %.2f s; ratio "
      "%.2f\n",
      elapsed, ui.outcome.c_str(), kBytes, wire, elapsed / wire);
  // The hand-over's end waits for the receiver's next binary output (its switch acknowledgement
  // came during the hand-over's wait), up to a fix interval; from the first data packet on, the
  // time is the packets' and acknowledgements' own.
  const double sending = duration<double>(*ui.ended - *ui.firstPacket).count();
  std::printf("window, from the first data packet: %.2f s; wire time %.2f s; ratio %.3f\n", sending,
              kSendingWire, sending / kSendingWire);

  ui.Post([&] { link.ClosePort(); });
  std::this_thread::sleep_for(200ms);
  if (!receiver::WriteEpoFile(dir / "command.EPO", 7, now).empty()) return 1;
  const auto command = CommandUpload(receiver.DevicePath(), (dir / "command.EPO").string());
  if (!command) {
    std::fprintf(stderr, "the command's upload did not succeed\n");
    return 1;
  }
  // The command waits for the receiver to speak NMEA again before it reopens the port: that
  // wait is no part of the upload.
  const double commandSending = *command - duration<double>(protocol::kReturnWait).count();
  std::printf(
      "command, from the first data packet (less its %lld ms wait for NMEA): %.2f s; wire time "
      "%.2f s; ratio %.3f\n",
      static_cast<long long>(protocol::kReturnWait.count()), commandSending, kSendingWire,
      commandSending / kSendingWire);

  receiver.Stop();
  receiverThread.join();
  std::filesystem::remove_all(dir);
  return 0;
}
