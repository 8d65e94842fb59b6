#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "decode/Dispatcher.h"
#include "decode/ReceiverState.h"
#include "link/PortNames.h"
#include "link/PortWriter.h"
#include "link/SentenceFramer.h"
#include "link/SerialPort.h"
#include "text/Result.h"

namespace quelmar::ctl {

// A sentence that passed the checksum test, with what decoding it changed.
struct Heard {
  std::string_view sentence;  // as received, from its "$" through its CR LF
  decode::SentenceKind kind;
  const decode::Changes& changes;
};

// The receiver on its port, for one command: opened, written and opened again through the
// window's link code, read on the calling thread through the same framer (completing each sentence
// at its line end) and decoders.
class ReceiverLink : public link::PortWriter {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Ended { Stopped, Deadline, Interrupted, Gone };

  // `port`: a port name (Com3) resolved as the window resolves it, or a device path.
  static Result<std::unique_ptr<ReceiverLink>> Open(std::string_view port, std::int64_t baud,
                                                    const link::PortCatalogue& catalogue = {});

  void WritePort(std::string_view bytes) override;

  // Reads and decodes until `heard` returns false, `deadline` passes, an interrupt comes or the
  // device goes away. `afterRead`, when given, runs once the sentences of each read are heard.
  Ended Listen(Clock::time_point deadline, const std::function<bool(const Heard&)>& heard,
               const std::function<void()>& afterRead = {});
  // Reads raw bytes, undecoded, until `received` returns false or as Listen ends.
  Ended ListenRaw(Clock::time_point deadline,
                  const std::function<bool(std::string_view bytes)>& received);

  // Closes the port and opens the same device again at `baud`, the line left otherwise as it was.
  Result<> Reopen(std::int64_t baud);

  // The port's stream, for the upload, which reads it raw.
  link::FdStream& Stream() { return *serial_->Stream(); }
  const decode::ReceiverState& State() const { return state_; }
  const std::string& Device() const { return device_; }

 private:
  explicit ReceiverLink(std::unique_ptr<link::SerialPort> serial);

  std::unique_ptr<link::SerialPort> serial_;
  std::string device_;
  decode::ReceiverState state_;
  decode::SentenceDispatcher dispatcher_;
  link::SentenceFramer framer_{link::SentenceFramer::Ending::LineEnd};
};

// The line that names a failure: "Open ComPort failed. (/dev/ttyUSB0: Permission denied)".
std::string Explain(const Failure& failure);

}  // namespace quelmar::ctl
