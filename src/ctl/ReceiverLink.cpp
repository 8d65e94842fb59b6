#include "ctl/ReceiverLink.h"

#include <array>

#include <poll.h>

#include "ctl/Interrupt.h"
#include "decode/DateTime.h"
#include "link/PortOpening.h"

namespace quelmar::ctl {
namespace {

constexpr std::chrono::milliseconds kWaitSlice{100};
constexpr std::chrono::milliseconds kWriteTimeout{100};

}  // namespace

std::string Explain(const Failure& failure) {
  if (failure.detail.empty()) return failure.message;
  return failure.message + " (" + failure.detail + ")";
}

Result<std::unique_ptr<link::SerialPort>> ReceiverLink::OpenDevice(
    const std::string& port, const link::PortCatalogue& catalogue) {
  if (!port.starts_with("/")) return link::OpenNamedPort(catalogue, port);
  auto opened = link::SerialPort::Open(port);
  if (!opened) return Under("Open ComPort failed.", opened.error());
  return opened;
}

Result<std::unique_ptr<ReceiverLink>> ReceiverLink::Open(std::string port, std::int64_t baud,
                                                         link::PortCatalogue catalogue) {
  auto serial = OpenDevice(port, catalogue);
  if (!serial) return serial.error();
  if (const auto configured = link::ConfigureLine(**serial, baud); !configured)
    return configured.error();
  return std::unique_ptr<ReceiverLink>(
      new ReceiverLink(std::move(port), std::move(catalogue), std::move(*serial)));
}

ReceiverLink::ReceiverLink(std::string port, link::PortCatalogue catalogue,
                           std::unique_ptr<link::SerialPort> serial)
    : port_(std::move(port)),
      catalogue_(std::move(catalogue)),
      serial_(std::move(serial)),
      device_(serial_->Device().string()),
      dispatcher_(state_, {decode::HostStandardOffset(), '.'}) {}

void ReceiverLink::WritePort(std::string_view bytes) {
  serial_->Stream()->Write(bytes, kWriteTimeout);
}

bool ReceiverLink::DeviceGone() {
  bool gone = true;
  serial_->Stream()->WithFd([&](int fd) {
    pollfd check{fd, POLLIN, 0};
    gone = ::poll(&check, 1, 0) > 0 && (check.revents & (POLLHUP | POLLERR | POLLNVAL));
  });
  return gone;
}

ReceiverLink::Ended ReceiverLink::ListenRaw(
    Clock::time_point deadline, const std::function<bool(std::string_view bytes)>& received) {
  std::array<char, link::SentenceFramer::kMaxChunk> buffer{};
  const auto& stream = serial_->Stream();
  while (true) {
    if (Interrupted()) return Ended::Interrupted;
    const auto now = Clock::now();
    if (now >= deadline) return Ended::Deadline;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    const std::size_t waiting =
        stream->WaitForInput(std::min(left + std::chrono::milliseconds(1), kWaitSlice));
    if (waiting == 0) {
      if (DeviceGone()) return Ended::Gone;
      continue;
    }
    const std::size_t got =
        stream->Read(std::span(buffer.data(), std::min(waiting, buffer.size())));
    if (got == 0) continue;
    if (!received(std::string_view(buffer.data(), got))) return Ended::Stopped;
  }
}

ReceiverLink::Ended ReceiverLink::Listen(Clock::time_point deadline,
                                         const std::function<bool(const Heard&)>& heard,
                                         const std::function<void()>& read) {
  return ListenRaw(deadline, [&](std::string_view bytes) {
    bool more = true;
    framer_.Feed(bytes, [&](std::string_view sentence) {
      const auto changes = dispatcher_.Dispatch(sentence);
      if (!changes) return true;
      const Heard h{sentence, decode::KindOf(dispatcher_.Fields()[0]), *changes};
      more = heard(h);
      return more;
    });
    if (read) read();
    return more;
  });
}

Result<> ReceiverLink::Reopen(std::int64_t baud) {
  serial_->Close();
  framer_ = {};
  auto serial = OpenDevice(port_, catalogue_);
  if (!serial) {
    serial_ = link::SerialPort::Closed();
    return serial.error();
  }
  serial_ = std::move(*serial);
  if (const auto read = serial_->ReadLineSettings(); !read)
    return Under("GetCommState failed.", read.error());
  if (const auto set = serial_->SetRaw8N1(baud); !set)
    return Under("SetCommState failed.", set.error());
  return {};
}

}  // namespace quelmar::ctl
