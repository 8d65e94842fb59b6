#include "ReceiverHarness.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Eventually.h"
#include "HostLine.h"
#include "Nmea.h"
#include "NonBlockingWrite.h"

namespace quelmar::testing {

receiver::ReceiverOptions QuickOptions() {
  receiver::ReceiverOptions options;
  options.fixTimes.hot = 0.3;
  options.fixTimes.warm = 0.6;
  options.fixTimes.cold = 0.9;
  options.fixTimes.assisted = 0.3;
  options.fixTimes.twoD = 0.2;
  options.timeScale = 4;
  return options;
}

RunningReceiver::RunningReceiver(receiver::ReceiverOptions options)
    : receiver_(std::move(options)), thread_([this] {
        receiver_.Run();
        ended_.store(true);
      }) {}

RunningReceiver::~RunningReceiver() {
  receiver_.Stop();
  thread_.join();
}

bool RunningReceiver::WaitUntilEnded(std::chrono::milliseconds timeout) {
  return Eventually([&] { return ended_.load(); }, timeout);
}

bool RunningReceiver::WaitUntilSpeaksNmea(std::chrono::milliseconds timeout) {
  return Eventually([&] { return !receiver_.SpeaksBinary(); }, timeout);
}

Host::Host(const std::string& device, unsigned baud)
    : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("cannot open " + device);
  SetRate(baud);
}

Host::~Host() {
  if (fd_ >= 0) ::close(fd_);
}

void Host::SetRate(unsigned baud) {
  if (!SetRawAtRate(fd_, baud)) throw std::runtime_error("cannot set the line rate");
}

void Host::Send(std::string_view bytes) {
  WriteAll(fd_, bytes);
}

void Host::Command(std::string_view body) {
  Send(Sentence(body));
}

std::optional<std::string> Host::Ask(std::string_view body, std::chrono::milliseconds timeout) {
  Command(body);
  const int number = std::atoi(std::string(body.substr(4, 3)).c_str());
  const bool query = number >= 400 && number < 700;
  const std::string reply = query ? "$PMTK" + std::to_string(number + 100) + ","
                                  : "$PMTK001," + std::to_string(number) + ",";
  return WaitForLine(reply, timeout);
}

bool Host::Receive(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0 || hungUp_) return false;
  pollfd in{fd_, POLLIN, 0};
  if (::poll(&in, 1, static_cast<int>(left.count())) <= 0) return false;
  char buffer[4096];
  const auto n = ::read(fd_, buffer, sizeof buffer);
  if (n <= 0) {
    hungUp_ = (in.revents & (POLLHUP | POLLERR)) != 0;
    return false;
  }
  received_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

std::optional<std::string> Host::NextLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto end = received_.find('\n');
    if (end != std::string::npos) {
      std::string line = received_.substr(0, end + 1);
      received_.erase(0, end + 1);
      return line;
    }
    if (!Receive(deadline) && std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    if (hungUp_) return std::nullopt;
  }
}

std::optional<std::string> Host::WaitForLine(std::string_view prefix,
                                             std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto line = NextLine(left);
    if (!line) return std::nullopt;
    if (line->starts_with(prefix)) return line;
  }
}

std::vector<std::string> Host::LinesDuring(std::chrono::milliseconds period) {
  const auto deadline = std::chrono::steady_clock::now() + period;
  std::vector<std::string> lines;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    auto line = NextLine(std::max(left, 0ms));
    if (!line) return lines;
    lines.push_back(*line);
  }
}

std::optional<std::vector<std::uint8_t>> Host::WaitForPacket(std::uint16_t command,
                                                             std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto start = received_.find("\x04\x24");
    if (start != std::string::npos && received_.size() >= start + 6) {
      const auto byte = [&](std::size_t i) {
        return static_cast<std::uint8_t>(received_[start + i]);
      };
      const std::size_t length = std::max<std::size_t>(byte(2) | (byte(3) << 8), 6);
      if (received_.size() >= start + length) {
        const std::uint16_t found = static_cast<std::uint16_t>(byte(4) | (byte(5) << 8));
        const std::vector<std::uint8_t> packet(
            received_.begin() + static_cast<long>(start),
            received_.begin() + static_cast<long>(start + length));
        received_.erase(0, start + length);
        if (found == command) return packet;
        continue;
      }
    }
    if (!Receive(deadline) && std::chrono::steady_clock::now() >= deadline) return std::nullopt;
  }
}

std::string Host::BytesDuring(std::chrono::milliseconds period) {
  const auto deadline = std::chrono::steady_clock::now() + period;
  while (std::chrono::steady_clock::now() < deadline) Receive(deadline);
  std::string bytes;
  bytes.swap(received_);
  return bytes;
}

bool Host::DeviceGone(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!hungUp_ && std::chrono::steady_clock::now() < deadline) Receive(deadline);
  return hungUp_;
}

std::vector<Fix> RestartAndFollow(Host& host, const std::string& command) {
  host.Command(command);
  EXPECT_EQ(host.WaitForLine("$PMTK011"), Sentence("PMTK011,MTKGPS"));
  EXPECT_EQ(host.NextLine(), Sentence("PMTK010,001"));
  std::vector<Fix> fixes;
  Fix current{};
  while (auto line = host.NextLine()) {
    const auto f = Fields(*line);
    if (f[0] == "GPGGA") current.gga = f;
    if (f[0] == "GPGSV" && current.gsv.empty()) current.gsv = f;
    if (f[0] == "GPGSA") current.gsaMode = std::stoi(f[2]);
    if (f[0] == "GPRMC") {
      current.rmc = f;
      fixes.push_back(current);
      if (current.gsaMode == 3) break;
      current = {};
    }
  }
  return fixes;
}

int Count(const std::vector<Fix>& fixes, int mode) {
  return static_cast<int>(std::count_if(fixes.begin(), fixes.end(),
                                        [mode](const Fix& f) { return f.gsaMode == mode; }));
}

std::vector<std::string> Fields(std::string_view sentence) {
  const auto start = sentence.find('$');
  std::string_view body = sentence.substr(start + 1, sentence.find('*') - start - 1);
  std::vector<std::string> fields;
  while (true) {
    const auto comma = body.find(',');
    fields.emplace_back(body.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    body.remove_prefix(comma + 1);
  }
}

}  // namespace quelmar::testing
