#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "link/SerialPort.h"
#include "link/SuspendedThread.h"

namespace quelmar::link {

// Finds the rate a receiver talks at: sets the port to each rate in turn and listens, and the
// first rate at which two sentences pass the test is the receiver's. A sentence counts as soon as
// its line has ended with CR LF (a receiver that sends one RMC a second sends no next "$" soon).
// A rate is listened to for kListenPerRate, and for up to kListenWhileNmea while what comes
// looks like NMEA; a rate that brings only what no receiver sends is left at once. Runs on a thread
// of its own, so the window goes on while it listens; the outcome reaches the user-interface thread
// through the synchronised call. Created suspended, like the receive thread.
class BaudSearch {
 public:
  // The rates receivers ship with first, the rare ones last.
  static constexpr std::array<std::int64_t, 7> kRates = {115200, 9600, 38400, 57600,
                                                         19200,  4800, 14400};
  static constexpr std::chrono::milliseconds kListenPerRate{1500};
  static constexpr std::chrono::milliseconds kListenWhileNmea{2500};
  static constexpr int kSentencesNeeded = 2;
  // Bytes that are neither printable text nor a line end, or text without a "$": a wrong rate.
  static constexpr std::size_t kGarbageNeeded = 8;
  static constexpr std::size_t kTextWithoutDollar = 200;
  // Bytes that were on their way when the rate changed may still arrive garbled: what comes in
  // this first moment counts, but never as garbage.
  static constexpr std::chrono::milliseconds kSettle{100};

  struct Found {
    std::int64_t baud;
    std::unique_ptr<SerialPort> port;  // open, at that rate, with what came after the find
  };
  using IsSentence = std::function<bool(std::string_view)>;
  // On the user-interface thread. Not called when the search was asked to stop.
  using Done = std::function<void(Result<Found>)>;
  // On the user-interface thread, as each rate is tried.
  using Trying = std::function<void(std::int64_t baud)>;

  BaudSearch(Synchronized synchronized, std::unique_ptr<SerialPort> port, IsSentence isSentence,
             Done done, Trying trying = {});

  void Resume() { thread_.Resume(); }
  // Asks the search to stop without waiting; the port is closed when it ends.
  void Terminate() { thread_.Terminate(); }
  bool Finished() const { return thread_.Finished(); }

 private:
  // What listening at one rate gave.
  struct Heard {
    std::size_t bytes = 0;
    std::size_t settledBytes = 0;  // those after kSettle, the only ones judged as garbage
    int sentences = 0;
    std::size_t garbage = 0;  // bytes no receiver sends
    bool dollar = false;
    std::string failure;  // the driver refused the rate
    bool LooksLikeNmea() const { return dollar && garbage == 0; }
    bool Garbage() const {
      return garbage >= kGarbageNeeded || (!dollar && settledBytes >= kTextWithoutDollar);
    }
  };
  // Feeds one read to the line being gathered, counting the sentences it ends.
  void Hear(std::string_view bytes, bool settled, std::string& line, Heard& heard) const;
  void Execute(std::stop_token stop);
  Heard Listen(std::int64_t baud, const std::stop_token& stop);
  // Why the port has gone (unplugged), or nothing while it is there.
  std::optional<std::string> Gone(const Heard& heard) const;

  Synchronized synchronized_;
  std::unique_ptr<SerialPort> port_;
  IsSentence isSentence_;
  Done done_;
  Trying trying_;
  SuspendedThread thread_{[this](std::stop_token stop) { Execute(std::move(stop)); }};
};

}  // namespace quelmar::link
