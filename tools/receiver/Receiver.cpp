#include "Receiver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "BinaryReplies.h"
#include "Dop.h"
#include "Epoch.h"
#include "EpochTimes.h"
#include "GpsTime.h"
#include "Motion.h"
#include "NmeaFrame.h"
#include "Sky.h"

namespace quelmar::receiver {
namespace {

constexpr std::chrono::milliseconds kLongestWait{500};
constexpr double kLateness = 1.0;  // further behind than this, fix epochs are skipped

std::optional<std::filesystem::path> LineRateFile(const ReceiverOptions& options) {
  if (!options.epoState) return std::nullopt;
  return std::filesystem::path(options.epoState->string() + ".baud");
}

// The rate a run before this one was switched to, or the receiver's own.
unsigned StartingLineRate(const ReceiverOptions& options) {
  const auto file = LineRateFile(options);
  unsigned baud = 0;
  if (std::ifstream in; file && (in.open(*file), in >> baud) && baud >= 300) return baud;
  return options.baud;
}

void CorruptChecksum(std::string& sentence) {
  const auto star = sentence.find('*');
  if (star == std::string::npos || star + 1 >= sentence.size()) return;
  char& digit = sentence[star + 1];
  digit = digit == '0' ? '1' : '0';
}

}  // namespace

Receiver::Receiver(ReceiverOptions options, std::shared_ptr<Clock> clock)
    : options_(std::move(options)),
      clock_(clock ? std::move(clock) : std::make_shared<ScaledClock>(options_.timeScale)),
      output_(device_, options_.pace),
      input_(options_.pace),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      lineRate_(StartingLineRate(options_)),
      epo_(options_.epoState),
      fix_(options_.fixTimes),
      interpreter_(settings_, epo_, options_),
      binary_(options_.faults),
      noise_(options_.seed.value_or(std::random_device{}())) {
  if (options_.replay) {
    std::string error;
    replay_ = Replay::Load(*options_.replay, options_.replayRate, options_.loop, error);
    if (!replay_) throw std::runtime_error(error);
  }
}

Receiver::~Receiver() {
  if (wake_ >= 0) ::close(wake_);
}

void Receiver::Stop() {
  stopping_.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
}

void Receiver::Run() {
  if (!replay_) Start(options_.powerUp, clock_->Now());
  while (!stopping_.load()) {
    device_.Refresh();
    const double now = clock_->Now();
    if (options_.faults.unplugAfter && now >= *options_.faults.unplugAfter) {
      unplugged_ = true;
      break;
    }
    if (replay_) {
      for (const std::string& line : replay_->Due(now)) output_.Send(line, lineRate_);
    } else if (now >= nextFix_) {
      FixEpoch(now);
    }
    ReadInput(now);
    output_.Flush(now);
    WaitForEvent(now);
  }
  device_.Close();
}

void Receiver::Start(StartType type, double now) {
  fix_.Restart(type, now, epo_.Covers(GpsHourFromUtc(Utc(now))));
  fixIndex_ = 0;
  for (std::string& sentence : StartupSentences()) SendText(std::move(sentence));
  AlignNextFix(now);
}

void Receiver::AlignNextFix(double now) {
  const auto utcMs = static_cast<std::int64_t>(std::floor(Utc(now) * 1000));
  ScheduleFix(NextEpochAfter(utcMs, settings_.fixInterval), now);
}

void Receiver::ScheduleFix(std::int64_t epochMs, double now) {
  epochMs_ = epochMs;
  nextFix_ = now + (static_cast<double>(epochMs) / 1000 - Utc(now));
}

void Receiver::FixEpoch(double now) {
  FixSnapshot fix = Snapshot(nextFix_, static_cast<double>(epochMs_) / 1000);
  if (options_.noiseMetres > 0) {
    std::normal_distribution<double> error(0, options_.noiseMetres);
    const double east = error(noise_);
    fix.position = Displaced(fix.position, east, error(noise_));
  }
  if (protocol_ == Protocol::Nmea) {
    for (std::string& s :
         EpochSentences(fix, settings_.rates, fixIndex_, {options_.talker, options_.nmea410})) {
      SendText(std::move(s));
    }
  } else {
    const auto used = std::count_if(fix.satellites.begin(), fix.satellites.end(),
                                    [](const SatelliteView& s) { return s.used; });
    SendBinary(FixReport(fix.mode, static_cast<int>(used)));
  }
  ++fixIndex_;
  ScheduleFix(NextEpochAfter(epochMs_, settings_.fixInterval), now);
  if (nextFix_ < now - kLateness) AlignNextFix(now);
}

FixSnapshot Receiver::Snapshot(double at, double utc) const {
  FixSnapshot fix;
  fix.utc = utc;
  fix.mode = fix_.ModeAt(at);
  const bool gn = options_.talker == Talker::GN;
  const SkyConditions sky{settings_.sbas,         gn,
                          fix_.AcquiredShare(at), fix_.SkyKnown(at),
                          options_.galileo && gn, options_.beidou && gn};
  fix.satellites = SatellitesInView(fix.utc, sky);
  MarkUsed(fix.satellites, fix.mode);
  fix.dop = DilutionOfPrecision(fix.satellites, fix.mode == FixMode::Fix2D);
  fix.differential = fix.mode != FixMode::NoFix && settings_.sbas && settings_.dgpsMode == 2;
  fix.position = PositionAfter(options_.course, at);
  fix.speedKmh = options_.course.speedKmh;
  fix.courseDegrees = options_.course.headingDegrees;
  return fix;
}

void Receiver::ReadInput(double now) {
  std::array<char, 4096> buffer;
  while (const std::size_t n = device_.Read(buffer)) {
    // A replay only talks; bytes at another line rate arrive as noise the receiver cannot frame.
    // Bytes found after the host changed its rate may have been sent before the change (a host
    // that writes, then reopens at another rate): they count as sent at either rate.
    const bool heard = device_.HostRate() == lineRate_ || hostRateBefore_ == lineRate_;
    if (replay_ || !heard) continue;
    input_.Received(std::string(buffer.data(), n), lineRate_, now);
  }
  hostRateBefore_ = device_.HostRate();
  const std::string due = input_.Due(now);
  if (!due.empty()) HandleText(due, now);
}

// Text up to a command that switches to binary; what follows it is binary.
void Receiver::HandleText(std::string_view bytes, double now) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (protocol_ == Protocol::Binary) {
      HandleBinary(bytes.substr(i), now);
      return;
    }
    if (auto sentence = assembler_.Push(bytes[i])) HandleCommand(*sentence, now);
  }
}

void Receiver::HandleCommand(const std::string& sentence, double now) {
  if (!ChecksumMatches(sentence)) return;  // as real receivers: no answer at all
  const int interval = settings_.fixInterval;
  CommandOutcome outcome = interpreter_.Interpret(sentence, GpsHourFromUtc(Utc(now)), lineRate_);
  for (std::string& reply : outcome.replies) SendText(std::move(reply));
  Apply(outcome.action, now);
  if (settings_.fixInterval != interval) AlignNextFix(now);
}

void Receiver::Apply(const CommandAction& action, double now) {
  if (const auto* restart = std::get_if<RestartAction>(&action)) {
    Start(restart->type, now);
  } else if (const auto* change = std::get_if<SwitchProtocolAction>(&action)) {
    if (change->baud != 0) lineRate_ = change->baud;
    if (change->binary) {
      protocol_ = Protocol::Binary;
      binary_.Begin();
      SendBinary(CommandAcknowledgement(kCommandSetOutput, 3));
    }
  } else if (std::holds_alternative<EraseEpoAction>(action)) {
    epo_.Clear();
  } else if (const auto* rate = std::get_if<LineRateAction>(&action)) {
    lineRate_ = rate->baud == 0 ? options_.baud : rate->baud;
    KeepLineRate();
  }
}

void Receiver::KeepLineRate() const {
  if (const auto file = LineRateFile(options_)) std::ofstream(*file) << lineRate_ << '\n';
}

void Receiver::HandleBinary(std::string_view bytes, double now) {
  BinarySession::Result result = binary_.Feed(bytes);
  for (const std::string& packet : result.packets) SendBinary(packet);
  if (result.uploaded) epo_.Replace(std::move(*result.uploaded));
  if (result.backToNmea) {
    if (*result.backToNmea != 0) lineRate_ = *result.backToNmea;
    protocol_ = Protocol::Nmea;
    assembler_ = CommandAssembler();
    AlignNextFix(now);
    HandleText(result.afterReturn, now);
  }
}

void Receiver::SendText(std::string sentence) {
  const double share = options_.faults.corrupt;
  if (share > 0 && std::uniform_real_distribution<double>(0, 1)(corruption_) < share) {
    CorruptChecksum(sentence);
  }
  output_.Send(sentence, lineRate_);
}

void Receiver::SendBinary(std::string_view packet) {
  if (!binary_.Silent()) output_.Send(packet, lineRate_);
}

std::optional<double> Receiver::NextDeadline(double now) const {
  std::optional<double> deadline;
  const auto consider = [&deadline](std::optional<double> t) {
    if (t && (!deadline || *t < *deadline)) deadline = t;
  };
  consider(replay_ ? replay_->NextDue() : std::optional<double>(nextFix_));
  if (const auto flush = output_.NextFlushIn()) consider(now + *flush);
  if (const auto arrival = input_.NextDueIn(now)) consider(now + *arrival);
  consider(options_.faults.unplugAfter);
  return deadline;
}

void Receiver::WaitForEvent(double now) {
  const std::optional<double> deadline = NextDeadline(now);
  const std::chrono::microseconds wait = std::min<std::chrono::microseconds>(
      deadline ? clock_->RealDelay(*deadline - now) : kLongestWait, kLongestWait);
  const timespec timeout{static_cast<time_t>(wait.count() / 1'000'000),
                         static_cast<long>(wait.count() % 1'000'000 * 1000)};
  std::array<pollfd, 3> fds{{{wake_, POLLIN, 0},
                             {device_.MasterFd(), POLLIN, 0},
                             {device_.OpenCloseEvents(), POLLIN, 0}}};
  ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
  if (fds[0].revents & POLLIN) {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto n = ::read(wake_, &count, sizeof count);
  }
}

}  // namespace quelmar::receiver
