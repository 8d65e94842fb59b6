#pragma once

#include <filesystem>
#include <string>

namespace quelmar::receiver {

inline constexpr int kSetsPerDay = 4;
inline constexpr int kRecordsPerSet = 32;  // one per GPS satellite

// Writes an EPO file of `days` days (60-byte records, 32 to a set, four sets a day) whose sets
// begin at consecutive six-hour GPS hours from the one holding `unixUtc`. Each record carries
// its set's hour and its satellite's PRN in the header and orbit-like bytes after it. Returns
// an error text, empty on success.
std::string WriteEpoFile(const std::filesystem::path& path, int days, double unixUtc);

}  // namespace quelmar::receiver
