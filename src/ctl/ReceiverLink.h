#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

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
  std::string_view sentence;       // as received, from its "$" through its CR LF
  const decode::Changes& changes;  // its kind among them
  const decode::FieldTable& fields;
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
  // The same, at the rate the window's search finds the receiver talking at; waits for it.
  static Result<std::unique_ptr<ReceiverLink>> Search(std::string_view port,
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
  std::int64_t Baud() const { return baud_; }

  // Bytes have come since the port was (re)opened, none of them a valid sentence: the line
  // runs at another rate than the port.
  bool WrongRate() const { return bytes_ > 0 && sentences_ == 0; }
  // "Data arrives at 9600 baud but no valid NMEA sentence: ..."
  std::string WrongRateText() const;
  // Listen says so on stderr, once, when the first kWrongRateNotice after the open show a
  // wrong rate; commands whose no-answer line carries the hint leave it off.
  void NoticeWrongRate(bool on) { noticeWrongRate_ = on; }
  static constexpr std::chrono::seconds kWrongRateNotice{3};

 private:
  ReceiverLink(std::unique_ptr<link::SerialPort> serial, std::int64_t baud);
  void Opened(std::int64_t baud);

  std::unique_ptr<link::SerialPort> serial_;
  std::string device_;
  decode::ReceiverState state_;
  decode::SentenceDispatcher dispatcher_;
  link::SentenceFramer framer_{link::SentenceFramer::Ending::LineEnd};
  std::int64_t baud_;
  Clock::time_point openedAt_;
  std::uint64_t bytes_ = 0;
  std::uint64_t sentences_ = 0;
  bool noticeWrongRate_ = false;
  bool noticed_ = false;
};

struct Options;
// The receiver's link as the command line asks for it: at --baud, or at the rate a search finds
// (--baud auto, the rate said on stderr). A failure has had its line on stderr: the status.
std::variant<std::unique_ptr<ReceiverLink>, int> OpenLink(const Options& options);

// The line that names a failure: "Open ComPort failed. (/dev/ttyUSB0: Permission denied)".
std::string Explain(const Failure& failure);

}  // namespace quelmar::ctl
