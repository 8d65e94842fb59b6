#include "EpoMaker.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>

#include "EpoStore.h"
#include "GpsTime.h"

namespace quelmar::receiver {
namespace {

EpoRecord MakeRecord(std::int64_t setHour, int prn) {
  EpoRecord record{};
  record[0] = static_cast<std::uint8_t>(setHour & 0xFF);
  record[1] = static_cast<std::uint8_t>((setHour >> 8) & 0xFF);
  record[2] = static_cast<std::uint8_t>((setHour >> 16) & 0xFF);
  record[3] = static_cast<std::uint8_t>(prn);
  // The same file for the same hours: the orbit bytes come from a generator seeded by them.
  std::mt19937 orbit(static_cast<std::uint32_t>(setHour * 64 + prn));
  for (std::size_t i = 4; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(orbit());
  return record;
}

}  // namespace

std::string WriteEpoFile(const std::filesystem::path& path, int days, double unixUtc) {
  if (days <= 0) return "the number of days must be positive";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + path.string() + ": " + std::strerror(errno);
  const std::int64_t first = GpsHourFromUtc(unixUtc) / kHoursPerSet * kHoursPerSet;
  for (int set = 0; set < days * kSetsPerDay; ++set) {
    for (int prn = 1; prn <= kRecordsPerSet; ++prn) {
      const EpoRecord record = MakeRecord(first + set * kHoursPerSet, prn);
      out.write(reinterpret_cast<const char*>(record.data()),
                static_cast<std::streamsize>(record.size()));
    }
  }
  out.close();
  if (!out) return "cannot write " + path.string();
  return {};
}

}  // namespace quelmar::receiver
