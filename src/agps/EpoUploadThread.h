#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

#include "agps/UpdateDisplay.h"
#include "agps/UploadMachine.h"
#include "link/FdStream.h"
#include "link/SuspendedThread.h"
#include "ui/Ui.h"

namespace quelmar::agps {

// EpoUploadThread: the upload thread. It alone reads and writes the port from the hand-over until
// the upload ends: waits for the receiver's binary output, sends the file packet by packet, each
// acknowledged, and at the end returns the receiver to NMEA and hands the port back.
class EpoUploadThread {
 public:
  struct Ending {
    std::filesystem::path epoFile;     // deleted when the upload ends
    std::function<void()> returnPort;  // on the user-interface thread: reopen, new receive thread
    std::atomic<bool>* uploadRunning;  // cleared when the upload ends
  };
  static constexpr std::chrono::milliseconds kWaitSlice{50};
  static constexpr std::size_t kReadLimit = 4999;

  EpoUploadThread(ui::Ui& ui, UpdateDisplay& display, std::shared_ptr<link::FdStream> port,
                  UploadMachine machine, Ending ending);

  void Resume() { thread_.Resume(); }
  void Terminate() { thread_.Terminate(); }
  bool Finished() const { return thread_.Finished(); }

 private:
  void Execute(std::stop_token stop);
  // Does what the machine answered; true when the upload has ended.
  bool CarryOut(const UploadMachine::Action& action, const std::stop_token& stop);
  void FinishEpoUpload(const UploadMachine::Finish& outcome, const std::stop_token& stop);
  void Write(std::span<const std::uint8_t> bytes);

  ui::Ui& ui_;
  UpdateDisplay& display_;
  std::shared_ptr<link::FdStream> port_;
  UploadMachine machine_;
  Ending ending_;
  link::SuspendedThread thread_{[this](std::stop_token stop) { Execute(std::move(stop)); }};
};

}  // namespace quelmar::agps
