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
  // What the result says, for a refusal's explanation: "valid command, but it failed".
  std::string Meaning() const;
};

// PMTK500: the fix interval, and the entry of the fix-rate box it stands for (-1: none).
struct FixRate {
  std::int64_t interval = 0;
  int entry = -1;
};

// PMTK501: the receiver's source of corrections (0 none, 1 RTCM, 2 SBAS).
struct DgpsMode {
  std::int64_t mode = 0;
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
// number the program does not read, and for the acknowledgement of the SBAS switch, which goes
// out with every DGPS setting.
std::optional<Reply> DecodeReply(const FieldTable& f);

}  // namespace quelmar::decode
