#include "ctl/ReceiverLink.h"

#include <array>
#include <cstdio>

#include <poll.h>

#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"
#include "ctl/Options.h"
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
      new ReceiverLink(std::move(port), std::move(catalogue), std::move(*serial), baud));
}

ReceiverLink::ReceiverLink(std::string port, link::PortCatalogue catalogue,
                           std::unique_ptr<link::SerialPort> serial, std::int64_t baud)
    : port_(std::move(port)),
      catalogue_(std::move(catalogue)),
      serial_(std::move(serial)),
      device_(serial_->Device().string()),
      dispatcher_(state_, {decode::HostStandardOffset(), '.'}) {
  Opened(baud);
}

void ReceiverLink::Opened(std::int64_t baud) {
  baud_ = baud;
  openedAt_ = Clock::now();
  bytes_ = sentences_ = 0;
  noticed_ = false;
}

std::string ReceiverLink::WrongRateText() const {
  return "Data arrives at " + std::to_string(baud_) +
         " baud but no valid NMEA sentence: check the baud rate, or use --baud auto.";
}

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
    bytes_ += got;
    if (!received(std::string_view(buffer.data(), got))) return Ended::Stopped;
    if (noticeWrongRate_ && !noticed_ && WrongRate() &&
        Clock::now() - openedAt_ >= kWrongRateNotice) {
      noticed_ = true;
      std::fprintf(stderr, "quelmar-ctl: %s\n", WrongRateText().c_str());
    }
  }
}

ReceiverLink::Ended ReceiverLink::Listen(Clock::time_point deadline,
                                         const std::function<bool(const Heard&)>& heard) {
  bool more = true;
  const auto dispatch = [&](std::string_view sentence) {
    const auto changes = dispatcher_.Dispatch(sentence);
    if (!changes) return true;
    ++sentences_;
    more =
        heard({sentence, decode::KindOf(dispatcher_.Fields()[0]), *changes, dispatcher_.Fields()});
    return more;
  };
  return ListenRaw(deadline, [&](std::string_view bytes) {
    framer_.Feed(bytes, dispatch);
    // A command's answer is complete at its line end: it is not left waiting for the next "$",
    // which may come a fix interval later.
    if (more && framer_.Carry().starts_with('$') && framer_.Carry().ends_with("\r\n")) {
      const std::string sentence(framer_.Carry());
      framer_ = {};
      dispatch(sentence);
    }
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
  Opened(baud);
  return {};
}

std::variant<std::unique_ptr<ReceiverLink>, int> OpenLink(const Options& options) {
  auto link = ReceiverLink::Open(options.port, options.baud);
  if (!link) {
    std::fprintf(stderr, "quelmar-ctl: %s: %s\n", options.port.c_str(),
                 Explain(link.error()).c_str());
    return kFailed;
  }
  return std::move(*link);
}

}  // namespace quelmar::ctl
