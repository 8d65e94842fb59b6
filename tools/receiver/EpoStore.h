#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BinaryFrame.h"

namespace quelmar::receiver {

inline constexpr std::int64_t kHoursPerSet = 6;

// The GPS hour at which a record's set begins: the low 24 bits of its first four bytes,
// little-endian.
std::int64_t SetHourOf(const EpoRecord& record);

struct EpoSet {
  std::int64_t gpsHour;  // start of its six hours
  std::size_t records;
};

// The receiver's stored assistance data: the records of the last complete upload, grouped into
// sets by their headers. Kept in a file when one is named, so it outlives the receiver process
// as a real receiver's flash does; the file holds the records exactly as uploaded.
class EpoStore {
 public:
  explicit EpoStore(std::optional<std::filesystem::path> stateFile = std::nullopt);

  void Replace(std::vector<EpoRecord> records);
  void Clear();

  // Whether the data predicts orbits for `gpsHour`: from the start of the first set to the end
  // of the last.
  bool Covers(std::int64_t gpsHour) const;
  // $PMTK707: set count, week and time of week of the first and last stored sets, then of the
  // first and last sets in use now (the one covering the current hour, and the last).
  std::string StatusReply(std::int64_t gpsHour) const;

 private:
  void Group();
  void Load();
  void Save() const;

  std::optional<std::filesystem::path> stateFile_;
  std::vector<EpoRecord> records_;
  std::vector<EpoSet> sets_;
};

}  // namespace quelmar::receiver
