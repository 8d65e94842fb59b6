// A seven-day EPO file uploaded to the virtual receiver with line pacing at 115200 baud and no
// processing delay: the time from the hand-over to the end of the upload, against the wire time
// of every byte both ways at 10 bits a byte, in all and from the first data packet on.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "EpoMaker.h"
#include "Receiver.h"
#include "UiThread.h"
#include "agps/EpoUpdate.h"
#include "link/LinkSession.h"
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
  struct : link::LinkListener {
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
  const double sendingWire = (299 * (191.0 + 12) + 191 + 14) * 10 / 115200;
  std::printf("from the first data packet: %.2f s; wire time %.2f s; ratio %.3f\n", sending,
              sendingWire, sending / sendingWire);

  ui.Post([&] { link.ClosePort(); });
  receiver.Stop();
  receiverThread.join();
  std::filesystem::remove_all(dir);
  return 0;
}
