#include "ctl/ReceiverLink.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>

#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"
#include "ctl/Options.h"
#include "decode/Checksum.h"
#include "decode/DateTime.h"
#include "link/BaudSearch.h"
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
  return std::unique_ptr<ReceiverLink>(new ReceiverLink(std::move(*serial), baud));
}

Result<std::unique_ptr<ReceiverLink>> ReceiverLink::Search(std::string_view port,
                                                           const link::PortCatalogue& catalogue) {
  auto serial = link::OpenPortOrDevice(catalogue, port);
  if (!serial) return serial.error();
  if (const auto prepared = link::PrepareLine(**serial); !prepared) return prepared.error();
  // The search reports on its own thread; this one waits for the report.
  std::mutex mutex;
  std::condition_variable reported;
  std::optional<Result<link::BaudSearch::Found>> outcome;
  link::BaudSearch search(
      [](const std::function<void()>& call, const std::stop_token&) {
        call();
        return true;
      },
      std::move(*serial), decode::LooksLikeNmea,
      [&](Result<link::BaudSearch::Found> found) {
        const std::lock_guard lock(mutex);
        outcome = std::move(found);
        reported.notify_one();
      });
  search.Resume();
  std::unique_lock lock(mutex);
  while (!outcome) {
    if (Interrupted()) {
      search.Terminate();
      return Failure{"interrupted"};
    }
    reported.wait_for(lock, kWaitSlice);
  }
  if (!*outcome) return outcome->error();
  link::BaudSearch::Found found = std::move(**outcome);
  return std::unique_ptr<ReceiverLink>(new ReceiverLink(std::move(found.port), found.baud));
}

ReceiverLink::ReceiverLink(std::unique_ptr<link::SerialPort> serial, std::int64_t baud)
    : serial_(std::move(serial)),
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
                                         const std::function<bool(const Heard&)>& heard,
                                         const std::function<void()>& afterRead) {
  return ListenRaw(deadline, [&](std::string_view bytes) {
    bool more = true;
    framer_.Feed(bytes, [&](std::string_view sentence) {
      const auto changes = dispatcher_.Dispatch(sentence);
      if (!changes) return true;
      ++sentences_;
      const Heard h{sentence, *changes, dispatcher_.Fields()};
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
  if (auto set = link::SetRateOnly(*serial_, baud); !set) return set;
  Opened(baud);
  return {};
}

std::variant<std::unique_ptr<ReceiverLink>, int> OpenLink(const Options& options) {
  auto link = options.baudAuto ? ReceiverLink::Search(options.port)
                               : ReceiverLink::Open(options.port, options.baud);
  if (Interrupted()) return kInterrupted;
  if (!link) {
    std::fprintf(stderr, "quelmar-ctl: %s: %s\n", options.port.c_str(),
                 Explain(link.error()).c_str());
    return kFailed;
  }
  if (options.baudAuto)
    std::fprintf(stderr, "quelmar-ctl: the receiver talks at %lld baud\n",
                 static_cast<long long>((*link)->Baud()));
  return std::move(*link);
}

}  // namespace quelmar::ctl
