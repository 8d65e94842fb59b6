#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "agps/UpdateDisplay.h"
#include "agps/UploadMachine.h"
#include "link/FdStream.h"
#include "link/SuspendedThread.h"

namespace quelmar::agps {

// The upload thread. It alone reads and writes the port from the hand-over until the upload ends:
// waits for the receiver's binary output, sends the file packet by packet, each acknowledged, and
// at the end returns the receiver to NMEA and hands the port back. A port whose
// device has gone ends the upload at once, as failed. Asked to stop before its end (Off, the
// window closing), it still returns the receiver to NMEA and deletes the file; the port must
// stay open until it has ended.
class EpoUploadThread {
 public:
  struct Ending {
    std::filesystem::path epoFile;  // deleted when the upload ends
    std::int64_t returnBaud;        // the rate the receiver is sent back to NMEA at
    // On the user-interface thread, once the receiver is back in NMEA: the closing box, the
    // status text, and the port given back; `deviceGone` when the device vanished meanwhile.
    std::function<void(const UploadMachine::Finish&, bool deviceGone)> show;
  };
  EpoUploadThread(link::Synchronized synchronized, UpdateDisplay& display,
                  std::shared_ptr<link::FdStream> port, UploadMachine machine, Ending ending);

  void Resume() { thread_.Resume(); }
  void Terminate() { thread_.Terminate(); }
  void Join() { thread_.Join(); }
  bool Finished() const { return thread_.Finished(); }
  // Whether the upload ran to a successful end (the receiver took every packet).
  bool Succeeded() const { return succeeded_.load(); }

 private:
  void Execute(std::stop_token stop);
  // The end of the upload on the thread's side: the receiver back in NMEA, the file deleted.
  void Ended(bool success);

  link::Synchronized synchronized_;
  UpdateDisplay& display_;
  std::shared_ptr<link::FdStream> port_;
  UploadMachine machine_;
  Ending ending_;
  std::atomic<bool> succeeded_{false};
  link::SuspendedThread thread_{[this](std::stop_token stop) { Execute(std::move(stop)); }};
};

}  // namespace quelmar::agps
