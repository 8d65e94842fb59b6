#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quelmar::protocol {

// An NMEA sentence whose output rate the receiver lets us set.
struct NmeaOutput {
  std::string_view sentence;
  // Its field in PMTK314, which sets the rates, and in the PMTK514 reply, which reports them
  // in the same layout.
  std::size_t field;
  std::size_t loadColumn;  // its column of the link-load table
};

inline constexpr std::size_t kPmtk314Fields = 19;
inline constexpr int kHighestRate = 5;

// In the order of their fields.
inline constexpr std::array<NmeaOutput, 8> kNmeaOutputs = {{
    {"GLL", 1, 0},
    {"RMC", 2, 1},
    {"VTG", 3, 2},
    {"GGA", 4, 5},
    {"GSA", 5, 3},
    {"GSV", 6, 4},
    {"ZDA", 18, 6},
    {"MCHN", 19, 7},
}};

}  // namespace quelmar::protocol
