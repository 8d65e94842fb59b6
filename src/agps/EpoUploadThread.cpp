#include "agps/EpoUploadThread.h"

#include <pthread.h>

#include "agps/UploadDriver.h"

namespace quelmar::agps {

EpoUploadThread::EpoUploadThread(link::Synchronized synchronized, UpdateDisplay& display,
                                 std::shared_ptr<link::FdStream> port, UploadMachine machine,
                                 Ending ending)
    : synchronized_(std::move(synchronized)),
      display_(display),
      port_(std::move(port)),
      machine_(std::move(machine)),
      ending_(std::move(ending)) {}

void EpoUploadThread::Execute(std::stop_token stop) {
  pthread_setname_np(pthread_self(), "EPOThread");
  {
    std::stop_callback wakeOnStop(stop, [this] { port_->Wake(); });
    const auto finish = RunUpload(
        *port_, machine_,
        [&](int percent) { synchronized_([&] { display_.ShowProgress(percent); }, stop); },
        [&] { return stop.stop_requested(); });
    const bool gone = port_->Gone().has_value();
    // Stopped before its end, the upload still leaves the receiver speaking NMEA.
    Ended(finish && finish->success);
    if (finish) synchronized_([&] { ending_.show(*finish, gone); }, stop);
  }
  port_.reset();
}

void EpoUploadThread::Ended(bool success) {
  // Ended already when it gave the outcome; a stop or a device gone ends it here. Either way the
  // file is closed before it is deleted.
  (void)machine_.Step(UploadMachine::Cancel{});
  std::error_code ignored;
  std::filesystem::remove(ending_.epoFile, ignored);
  EndUpload(*port_, success, ending_.returnBaud);
  succeeded_.store(success);
}

}  // namespace quelmar::agps
