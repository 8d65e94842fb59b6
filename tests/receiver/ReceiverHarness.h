#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Options.h"
#include "Receiver.h"

namespace quelmar::testing {

using namespace std::chrono_literals;

// Options for a quick receiver: fixes after fractions of a second, output as fast as it is made.
receiver::ReceiverOptions QuickOptions();

// The receiver's loop on a thread of the test process.
class RunningReceiver {
 public:
  explicit RunningReceiver(receiver::ReceiverOptions options = QuickOptions());
  RunningReceiver(const RunningReceiver&) = delete;
  RunningReceiver& operator=(const RunningReceiver&) = delete;
  ~RunningReceiver();

  const std::string& Device() const { return receiver_.DevicePath(); }
  // Waits for the loop to end by itself (the unplug fault).
  bool WaitUntilEnded(std::chrono::milliseconds timeout);
  // Waits until the receiver has taken the command back to NMEA.
  bool WaitUntilSpeaksNmea(std::chrono::milliseconds timeout);

 private:
  receiver::Receiver receiver_;
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

// The test's end of the line, where the program would be: the pseudo-terminal's slave, raw, at a
// chosen rate. Received bytes are kept in order; lines and binary packets are taken from them.
class Host {
 public:
  explicit Host(const std::string& device, unsigned baud = 115200);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  void SetRate(unsigned baud);
  void Send(std::string_view bytes);
  // Frames "$" + body with its checksum and CR LF, and sends it.
  void Command(std::string_view body);

  // Sends the command and waits for its reply: the data sentence of a query (PMTK4xx gives
  // PMTK5xx, PMTK6xx gives PMTK7xx), otherwise its PMTK001.
  std::optional<std::string> Ask(std::string_view body, std::chrono::milliseconds timeout = 3s);

  // The next whole line (up to and including LF), or nothing when none comes in time.
  std::optional<std::string> NextLine(std::chrono::milliseconds timeout = 2s);
  // The first line that starts with `prefix`, passing over the others.
  std::optional<std::string> WaitForLine(std::string_view prefix,
                                         std::chrono::milliseconds timeout = 3s);
  // Every line that arrives during `period`.
  std::vector<std::string> LinesDuring(std::chrono::milliseconds period);
  // The next binary packet of `command`, passing over other bytes.
  std::optional<std::vector<std::uint8_t>> WaitForPacket(std::uint16_t command,
                                                         std::chrono::milliseconds timeout = 2s);
  // All bytes that arrive during `period`, with those already received.
  std::string BytesDuring(std::chrono::milliseconds period);
  // Whether the line still has a device behind it.
  bool DeviceGone(std::chrono::milliseconds timeout);
  void Discard() { received_.clear(); }
  int Fd() const { return fd_; }

 private:
  bool Receive(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  std::string received_;
  bool hungUp_ = false;
};

// What the fixes after a restart look like, one entry per fix, up to the first 3D fix.
struct Fix {
  int gsaMode = 0;
  std::vector<std::string> gga, rmc, gsv;  // fields; the first GSV message of the fix
};
// Sends the restart, checks the start-up sentences, and follows the fixes up to 3D.
std::vector<Fix> RestartAndFollow(Host& host, const std::string& command);
// How many of the fixes have this GSA fix mode.
int Count(const std::vector<Fix>& fixes, int mode);

// The sentence's fields between "$" and "*".
std::vector<std::string> Fields(std::string_view sentence);

}  // namespace quelmar::testing
