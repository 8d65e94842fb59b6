#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "decode/FieldTable.h"
#include "protocol/NmeaOutputs.h"

namespace quelmar::decode {

// PMTK001: the receiver's answer to a setting command.
struct Acknowledgement {
  std::string command;  // the number of the command answered, as received
  std::string flag;     // the result: "3" for success
  bool Succeeded() const;
};

// PMTK500: the fix interval, as the entry of the fix-rate box it stands for.
struct FixRate {
  int entry;
};

// PMTK501: whether the receiver uses SBAS corrections.
struct DgpsMode {
  bool sbas;
};

// PMTK514: each NMEA output's rate, in the order of protocol::kNmeaOutputs.
struct OutputRates {
  std::array<std::int64_t, protocol::kNmeaOutputs.size()> rates{};
};

// PMTK705: the firmware release.
struct FirmwareRelease {
  std::string text;  // its four fields joined by ","
  bool assisted;     // an "AXN_" release, which takes EPO data
};

// PMTK707: the receiver's stored EPO data.
struct EpoStatus {
  std::string setCount;  // "0" when it holds none
  std::int32_t firstWeek = 0;
  float firstTow = 0;
  std::int32_t lastWeek = 0;
  float lastTow = 0;
};

using Reply =
    std::variant<Acknowledgement, FixRate, DgpsMode, OutputRates, FirmwareRelease, EpoStatus>;

// What a PMTK reply reports; nothing for a reply without a number (PMTKLOG, PMTKCHN), for a
// number the program does not read, and for what it reads but does not show (the
// acknowledgement of the SBAS switch, a fix interval or DGPS mode the window has no entry for).
std::optional<Reply> DecodeReply(const FieldTable& f);

}  // namespace quelmar::decode
