#include "ctl/ReceiverLink.h"

#include <array>

#include "ctl/Interrupt.h"
#include "decode/DateTime.h"
#include "link/Line.h"
#include "link/PortOpening.h"

namespace quelmar::ctl {
namespace {

constexpr std::chrono::milliseconds kWaitSlice{100};

}  // namespace

std::string Explain(const Failure& failure) {
  if (failure.detail.empty()) return failure.message;
  return failure.message + " (" + failure.detail + ")";
}

Result<std::unique_ptr<ReceiverLink>> ReceiverLink::Open(std::string_view port, std::int64_t baud,
                                                         const link::PortCatalogue& catalogue) {
  auto serial = link::OpenPortOrDevice(catalogue, port);
  if (!serial) return serial.error();
  if (const auto configured = link::ConfigureLine(**serial, baud); !configured)
    return configured.error();
  return std::unique_ptr<ReceiverLink>(new ReceiverLink(std::move(*serial)));
}

ReceiverLink::ReceiverLink(std::unique_ptr<link::SerialPort> serial)
    : serial_(std::move(serial)),
      device_(serial_->Device().string()),
      dispatcher_(state_, {decode::HostStandardOffset(), '.'}) {}

void ReceiverLink::WritePort(std::string_view bytes) {
  link::WriteLine(*serial_, bytes);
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
      if (stream->Gone()) return Ended::Gone;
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
                                         const std::function<void()>& afterRead) {
  return ListenRaw(deadline, [&](std::string_view bytes) {
    bool more = true;
    framer_.Feed(bytes, [&](std::string_view sentence) {
      const auto changes = dispatcher_.Dispatch(sentence);
      if (!changes) return true;
      const Heard h{sentence, decode::KindOf(dispatcher_.Fields()[0]), *changes};
      more = heard(h);
      return more;
    });
    if (afterRead) afterRead();
    return more;
  });
}

Result<> ReceiverLink::Reopen(std::int64_t baud) {
  serial_->Close();
  framer_ = link::SentenceFramer(link::SentenceFramer::Ending::LineEnd);
  auto serial = link::OpenAgain(device_);
  if (!serial) {
    serial_ = link::SerialPort::Closed();
    return serial.error();
  }
  serial_ = std::move(*serial);
  return link::SetRateOnly(*serial_, baud);
}

}  // namespace quelmar::ctl
