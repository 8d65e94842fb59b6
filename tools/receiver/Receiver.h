#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "BinarySession.h"
#include "Clock.h"
#include "CommandAssembler.h"
#include "CommandInterpreter.h"
#include "EpoStore.h"
#include "FixLogic.h"
#include "LineInput.h"
#include "LineOutput.h"
#include "Options.h"
#include "PtyDevice.h"
#include "Replay.h"
#include "Settings.h"
#include "Snapshot.h"

namespace quelmar::receiver {

// The simulated MTK receiver on its pseudo-terminal: one event loop that produces a fix every
// fix interval, answers commands, speaks the binary protocol during an EPO upload, and shows
// the faults it was asked for. Runs on the thread that calls Run().
class Receiver {
 public:
  // Throws std::runtime_error when the pseudo-terminal or the replay file cannot be had.
  explicit Receiver(ReceiverOptions options, std::shared_ptr<Clock> clock = nullptr);
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver();

  const std::string& DevicePath() const { return device_.SlavePath(); }

  // Until Stop() or the unplug fault. Then the device is closed (it vanishes).
  void Run();
  // From any thread or a signal handler.
  void Stop();
  bool Unplugged() const { return unplugged_; }
  // From any thread: whether the host's last command left it speaking its binary protocol.
  bool SpeaksBinary() const { return protocol_.load() == Protocol::Binary; }

 private:
  enum class Protocol { Nmea, Binary };

  void Start(StartType type, double now);
  // The first fix after `now`, on the grid of the fix interval.
  void AlignNextFix(double now);
  void ScheduleFix(std::int64_t epochMs, double now);
  void FixEpoch(double now);
  // The fix at simulated time `at`, reported as taken at `utc`.
  FixSnapshot Snapshot(double at, double utc) const;
  void ReadInput(double now);
  void HandleText(std::string_view bytes, double now);
  void HandleCommand(const std::string& sentence, double now);
  void Apply(const CommandAction& action, double now);
  // The line rate kept beside the EPO state, as a real receiver keeps it until power-off.
  void KeepLineRate() const;
  void HandleBinary(std::string_view bytes, double now);
  void SendText(std::string sentence);
  void SendBinary(std::string_view packet);
  void WaitForEvent(double now);
  std::optional<double> NextDeadline(double now) const;
  double Utc(double now) const { return clock_->UtcAt(now); }

  ReceiverOptions options_;
  std::shared_ptr<Clock> clock_;
  PtyDevice device_;
  LineOutput output_;
  LineInput input_;
  int wake_ = -1;
  std::atomic<bool> stopping_{false};
  bool unplugged_ = false;

  unsigned lineRate_;
  unsigned hostRateBefore_ = 0;  // the rate the host had when the last input was read
  std::atomic<Protocol> protocol_ = Protocol::Nmea;
  ReceiverSettings settings_;
  EpoStore epo_;
  FixLogic fix_;
  CommandInterpreter interpreter_;
  CommandAssembler assembler_;
  BinarySession binary_;
  std::optional<Replay> replay_;
  std::mt19937 corruption_{20250101};
  std::mt19937 noise_;

  double nextFix_ = 0;        // simulated time of the next fix
  std::int64_t epochMs_ = 0;  // its UTC, milliseconds since 1970
  long fixIndex_ = 0;
};

}  // namespace quelmar::receiver
