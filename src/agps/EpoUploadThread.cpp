#include "agps/EpoUploadThread.h"

#include <string>
#include <vector>

#include <pthread.h>

#include "ui/Readings.h"

namespace quelmar::agps {

EpoUploadThread::EpoUploadThread(ui::Ui& ui, UpdateDisplay& display,
                                 std::shared_ptr<link::FdStream> port, UploadMachine machine,
                                 Ending ending)
    : ui_(ui),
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
    // A stop request (the link switched off) ends the upload at its next round, with no ending:
    // the receiver stays in binary mode until the next update.
    while (!stop.stop_requested()) {
      if (CarryOut(machine_.Step(UploadMachine::Tick{UploadMachine::Clock::now()}), stop)) break;
      const std::size_t waiting = port_->WaitForInput(kWaitSlice);
      if (waiting == 0) continue;
      const std::size_t got = port_->Read(
          std::span(reinterpret_cast<char*>(received.data()), std::min(waiting, received.size())));
      if (got == 0) continue;
      const UploadMachine::BytesRead read{std::span(received.data(), got),
                                          UploadMachine::Clock::now()};
      if (CarryOut(machine_.Step(read), stop)) break;
    }
  }
  port_.reset();
}

bool EpoUploadThread::CarryOut(const UploadMachine::Action& action, const std::stop_token& stop) {
  if (const auto* send = std::get_if<UploadMachine::Send>(&action)) {
    Write(send->packet);
    ui_.Synchronize([&] { display_.ShowProgress(send->percent); }, stop);
  } else if (const auto* finish = std::get_if<UploadMachine::Finish>(&action)) {
    FinishEpoUpload(*finish, stop);
    return true;
  }
  return false;
}

void EpoUploadThread::FinishEpoUpload(const UploadMachine::Finish& outcome,
                                      const std::stop_token& stop) {
  if (outcome.success) {
    const EpoBlock zero{};
    Write(BuildEpoPacket(kClosingSequence, zero, zero, zero));
  }
  std::error_code ignored;
  std::filesystem::remove(ending_.epoFile, ignored);  // the machine has closed it
  ending_.uploadRunning->store(false);

  std::int64_t baud = 0;
  if (!ui_.Synchronize([&] { baud = ui::SelectedBaud(ui_); }, stop)) return;
  Write(BuildNmeaReturnPacket(baud));
  ui_.Synchronize(
      [&] {
        ui_.ShowMessage(
            {std::string(outcome.message), "AGPS Message", ui::Icon::None, ui::Buttons::Ok, ""});
        display_.ShowUpdateEnd(outcome.success);
        ending_.returnPort();
      },
      stop);
}

}  // namespace quelmar::agps
