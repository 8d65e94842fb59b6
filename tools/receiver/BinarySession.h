#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "EpoStore.h"
#include "Options.h"

namespace quelmar::receiver {

// The receiver's side of the binary protocol: it takes frames by their length field, checks
// them, acknowledges each EPO data packet (command 722) and collects its records, and obeys
// command 253 back to NMEA.
class BinarySession {
 public:
  explicit BinarySession(const Faults& faults) : faults_(faults) {}

  struct Result {
    std::vector<std::string> packets;                // to send, in order
    std::optional<std::vector<EpoRecord>> uploaded;  // the records of a finished upload
    std::optional<unsigned> backToNmea;              // rate asked for (0: keep the current one)
    std::string afterReturn;  // bytes that came after the return to NMEA: text again
  };

  // Entering binary mode: a fresh upload, nothing half-received.
  void Begin();
  Result Feed(std::string_view bytes);
  // The "silent after" fault has struck: the receiver answers and sends nothing any more.
  bool Silent() const { return silent_; }

 private:
  void StartUpload();
  void TakeFrames(Result& result);
  void HandleFrame(std::span<const std::uint8_t> frame, Result& result);
  void HandleEpoPacket(std::span<const std::uint8_t> frame, Result& result);
  void Acknowledge(std::uint16_t sequence, std::uint8_t result, Result& out) const;

  const Faults& faults_;
  std::vector<std::uint8_t> pending_;
  std::vector<EpoRecord> records_;
  std::uint16_t expected_ = 0;
  bool silent_ = false;
};

}  // namespace quelmar::receiver
