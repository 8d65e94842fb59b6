#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "link/FdStream.h"
#include "text/Result.h"

namespace quelmar::link {

// A serial device opened for exclusive use and configured raw, 8 data bits, no parity, one stop
// bit, at any baud rate. Reads and writes go through its FdStream, which several threads share.
class SerialPort {
 public:
  // Opens read-write without becoming the controlling terminal and locks it (flock and
  // TIOCEXCL), so a second opener, this program included, fails; fails too while another
  // process holds the device open without a lock (link/PortHolders.h).
  // A failure names the device and the operating system's reason, or the holders.
  static Result<std::unique_ptr<SerialPort>> Open(const std::filesystem::path& device);
  // A port that is not open: reads, writes and settings fail without effect.
  static std::unique_ptr<SerialPort> Closed();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort();

  // The driver's queues: Linux sizes them itself, so this checks that they are there (a terminal
  // device with an output queue).
  Result<> CheckQueues();
  // Reads the current line settings, which SetRaw8N1 changes.
  Result<> ReadLineSettings();
  // Baud rate, 8N1, raw; flow control and everything else stay as the driver reported them.
  Result<> SetRaw8N1(std::int64_t baud);
  // Drops whatever waits to be read. What this program wrote before is left alone: on a serial
  // line it has been sent, and on a pseudo-terminal emptying the output would take bytes the
  // peer has not read yet (the return to NMEA an ended upload sent just before a reopen).
  Result<> DiscardInput();

  const std::shared_ptr<FdStream>& Stream() const { return stream_; }
  const std::filesystem::path& Device() const { return device_; }
  // Ends the exclusive use (a pseudo-terminal keeps it past the close) and closes the port.
  void Close();

 private:
  SerialPort(std::filesystem::path device, int fd);
  Failure Reason(const char* what) const;

  std::filesystem::path device_;
  std::shared_ptr<FdStream> stream_;
  struct Settings;
  std::unique_ptr<Settings> settings_;
};

// The baud rate the line is set to, as the driver reports it (for tests and the receiver's
// side of a pseudo-terminal); nothing when it cannot be read.
std::optional<std::uint32_t> LineBaudRate(int fd);

}  // namespace quelmar::link
