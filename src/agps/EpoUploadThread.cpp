#include "agps/EpoUploadThread.h"

#include <string>
#include <vector>

#include <pthread.h>

namespace quelmar::agps {

using ui::Control;

EPO_PARSE::EPO_PARSE(ui::Ui& ui, std::shared_ptr<link::FdStream> port, UploadMachine machine,
                     Ending ending)
    : ui_(ui), port_(std::move(port)), machine_(std::move(machine)), ending_(std::move(ending)) {}

void EPO_PARSE::Write(std::span<const std::uint8_t> bytes) {
  port_->Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               std::chrono::milliseconds(100));
}

void EPO_PARSE::Execute(std::stop_token stop) {
  pthread_setname_np(pthread_self(), "EPOThread");
  {
    std::stop_callback wakeOnStop(stop, [this] { port_->Wake(); });
    std::vector<std::uint8_t> received(kReadLimit);
    std::optional<UploadMachine::Finish> finish;
    while (!finish && !stop.stop_requested()) {
      // A device that has gone answers nothing: waiting for the time limit would only delay
      // the failure.
      if (port_->Gone()) {
        finish = UploadMachine::Finish{false, kAckFailed};
        break;
      }
      const auto step = machine_.Round(UploadMachine::Clock::now());
      if (const auto* send = std::get_if<UploadMachine::Send>(&step)) {
        Write(send->packet);
        ShowProgress(send->percent, stop);
      } else if (const auto* end = std::get_if<UploadMachine::Finish>(&step)) {
        finish = *end;
        break;
      }
      const std::size_t waiting = port_->WaitForInput(kWaitSlice);
      if (waiting == 0) continue;
      const std::size_t got = port_->Read(
          std::span(reinterpret_cast<char*>(received.data()), std::min(waiting, received.size())));
      if (got == 0) continue;
      finish = machine_.Received(std::span(received.data(), got), UploadMachine::Clock::now());
    }
    // Stopped before its end, the upload still leaves the receiver speaking NMEA.
    EndUpload(finish && finish->success);
    if (finish) ui_.Synchronize([&] { ending_.show(*finish); }, stop);
  }
  port_.reset();
}

void EPO_PARSE::ShowProgress(int percent, const std::stop_token& stop) {
  const std::string text =
      "Updating now... " + std::to_string(percent) +
      " %\nDO NOT remove the mini USB cable (connection) \nwhen updating EPO data";
  ui_.Synchronize([&] { ui_.SetText(Control::Label39, text); }, stop);
}

void EPO_PARSE::EndUpload(bool success) {
  if (success) {
    const EpoBlock zero{};
    Write(BuildEpoPacket(kClosingSequence, zero, zero, zero));
  }
  machine_.CloseFile();
  std::error_code ignored;
  std::filesystem::remove(ending_.epoFile, ignored);
  Write(BuildNmeaReturnPacket(ending_.returnBaud));
  machine_.ResetAfterFinish(success);
  succeeded_.store(success);
  ending_.uploadRunning->store(false);
}

}  // namespace quelmar::agps
