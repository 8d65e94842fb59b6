#include "agps/EpoUploadThread.h"

#include <string>
#include <vector>

#include <pthread.h>

namespace quelmar::agps {

EpoUploadThread::EpoUploadThread(link::Synchronized synchronized, UpdateDisplay& display,
                                 std::shared_ptr<link::FdStream> port, UploadMachine machine,
                                 Ending ending)
    : synchronized_(std::move(synchronized)),
      display_(display),
      port_(std::move(port)),
      machine_(std::move(machine)),
      ending_(std::move(ending)) {}

void EpoUploadThread::Write(std::span<const std::uint8_t> bytes) {
  port_->Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               std::chrono::milliseconds(100));
}

void EpoUploadThread::Execute(std::stop_token stop) {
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
      finish = CarryOut(machine_.Step(UploadMachine::Tick{UploadMachine::Clock::now()}), stop);
      if (finish) break;
      const std::size_t waiting = port_->WaitForInput(kWaitSlice);
      if (waiting == 0) continue;
      const std::size_t got = port_->Read(
          std::span(reinterpret_cast<char*>(received.data()), std::min(waiting, received.size())));
      if (got == 0) continue;
      const UploadMachine::BytesRead read{std::span(received.data(), got),
                                          UploadMachine::Clock::now()};
      finish = CarryOut(machine_.Step(read), stop);
    }
    // Stopped before its end, the upload still leaves the receiver speaking NMEA.
    EndUpload(finish && finish->success);
    if (finish) synchronized_([&] { ending_.show(*finish); }, stop);
  }
  port_.reset();
}

std::optional<UploadMachine::Finish> EpoUploadThread::CarryOut(const UploadMachine::Action& action,
                                                               const std::stop_token& stop) {
  if (const auto* send = std::get_if<UploadMachine::Send>(&action)) {
    Write(send->packet);
    synchronized_([&] { display_.ShowProgress(send->percent); }, stop);
  } else if (const auto* finish = std::get_if<UploadMachine::Finish>(&action)) {
    return *finish;
  }
  return std::nullopt;
}

void EpoUploadThread::EndUpload(bool success) {
  if (success) {
    const EpoBlock zero{};
    Write(BuildEpoPacket(kClosingSequence, zero, zero, zero));
  }
  // Ended already when it gave the outcome; a stop or a device gone ends it here. Either way the
  // file is closed before it is deleted.
  (void)machine_.Step(UploadMachine::Cancel{});
  std::error_code ignored;
  std::filesystem::remove(ending_.epoFile, ignored);
  Write(BuildNmeaReturnPacket(ending_.returnBaud));
  succeeded_.store(success);
}

}  // namespace quelmar::agps
