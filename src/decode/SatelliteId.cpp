#include "decode/SatelliteId.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace quelmar::decode {
namespace {

struct NumberRange {
  GnssSystem system;
  std::int64_t first, last;
  int firstInSystem;  // the number within the system that `first` stands for
};

// The numbers receivers send, whatever their talker.
constexpr std::array kNumberRanges{
    NumberRange{GnssSystem::GpsSbas, 1, 64, 1},       // GPS 1-32, SBAS 33-64
    NumberRange{GnssSystem::Glonass, 65, 96, 1},      // R01-R32
    NumberRange{GnssSystem::GpsSbas, 120, 158, 120},  // SBAS by its PRN
    // BeiDou before QZSS: 201 and 202 are C01 and C02 unless the sentence names QZSS.
    NumberRange{GnssSystem::Beidou, 201, 263, 1},   // C01-C63
    NumberRange{GnssSystem::Qzss, 193, 202, 1},     // J01-J10
    NumberRange{GnssSystem::Galileo, 301, 336, 1},  // E01-E36
    NumberRange{GnssSystem::Beidou, 401, 463, 1},   // C01-C63, as some receivers number them
};

// The numbers under a talker or system id that names the system.
constexpr std::array kNamedRanges{
    NumberRange{GnssSystem::Galileo, 1, 36, 1},
    NumberRange{GnssSystem::Beidou, 1, 63, 1},
    NumberRange{GnssSystem::Qzss, 1, 10, 1},
    NumberRange{GnssSystem::Navic, 1, 14, 1},
};

template <std::size_t N>
constexpr bool StartAtOne(const std::array<NumberRange, N>& ranges) {
  return std::ranges::all_of(ranges, [](const NumberRange& r) { return r.first >= 1; });
}
static_assert(StartAtOne(kNumberRanges) && StartAtOne(kNamedRanges));

// A number within a system fits a byte of the table below.
template <std::size_t N>
constexpr bool FitAByte(const std::array<NumberRange, N>& ranges) {
  return std::ranges::all_of(ranges, [](const NumberRange& r) {
    return r.firstInSystem >= 0 && r.firstInSystem + (r.last - r.first) <= 0xFF;
  });
}
static_assert(FitAByte(kNumberRanges) && FitAByte(kNamedRanges));

template <std::size_t N>
constexpr std::optional<SatelliteId> Find(const std::array<NumberRange, N>& ranges,
                                          std::optional<GnssSystem> only, std::int64_t number) {
  for (const NumberRange& range : ranges) {
    if (only && range.system != *only) continue;
    if (number < range.first || number > range.last) continue;
    return SatelliteId{range.system, static_cast<int>(number - range.first) + range.firstInSystem};
  }
  return std::nullopt;
}

// The reading of a number under a system named; under GPS and SBAS, as under none, the ranges alone
// decide.
constexpr std::optional<SatelliteId> Walk(GnssSystem named, std::int64_t number) {
  if (named == GnssSystem::GpsSbas) return Find(kNumberRanges, std::nullopt, number);
  if (auto id = Find(kNamedRanges, named, number)) return id;
  return Find(kNumberRanges, named, number);
}

template <std::size_t N>
constexpr std::int64_t LastOf(const std::array<NumberRange, N>& ranges) {
  return std::ranges::max(ranges, {}, &NumberRange::last).last;
}
static_assert(std::max(LastOf(kNumberRanges), LastOf(kNamedRanges)) == identified::kLastNumber);

}  // namespace

// Every system's reading of every number, worked out at compile time.
constinit const std::array<std::array<std::uint16_t, identified::kLastNumber + 1>,
                           identified::kSystems>
    identified::kTable = [] {
      std::array<std::array<std::uint16_t, kLastNumber + 1>, kSystems> table{};
      for (std::size_t system = 0; system < kSystems; ++system) {
        for (std::int64_t number = 1; number <= kLastNumber; ++number) {
          const auto id = Walk(static_cast<GnssSystem>(system), number);
          if (!id) continue;
          table[system][static_cast<std::size_t>(number)] = static_cast<std::uint16_t>(
              kFound | static_cast<unsigned>(id->system) << 8 | static_cast<unsigned>(id->number));
        }
      }
      return table;
    }();

SystemNaming SystemOfTalker(std::string_view address) {
  const std::string_view talker = address.substr(0, 2);
  if (talker == "GP") return {GnssSystem::GpsSbas};
  if (talker == "GL") return {GnssSystem::Glonass};
  if (talker == "GA") return {GnssSystem::Galileo};
  if (talker == "GB" || talker == "BD") return {GnssSystem::Beidou};
  if (talker == "GQ" || talker == "PQ") return {GnssSystem::Qzss};
  if (talker == "GI") return {GnssSystem::Navic};
  if (talker == "GN") return {};
  return {std::nullopt, false};
}

std::optional<SystemNaming> SystemOfId(std::string_view field) {
  if (field.size() != 1 || !std::isxdigit(static_cast<unsigned char>(field[0])))
    return std::nullopt;
  if (field[0] < '1' || field[0] > '6') return SystemNaming{std::nullopt, false};
  return SystemNaming{static_cast<GnssSystem>(field[0] - '1')};
}

std::string SatelliteLabel(SatelliteId id, std::string_view received) {
  constexpr char kLetters[] = {'\0', 'R', 'E', 'C', 'J', 'I'};
  if (id.system == GnssSystem::GpsSbas) return std::string(received);
  const char letter = kLetters[static_cast<int>(id.system)];
  // A number within a system has two digits: written in place, as formatting cost 880
  // instructions a label.
  if (id.number >= 0 && id.number <= 99)
    return {letter, static_cast<char>('0' + id.number / 10),
            static_cast<char>('0' + id.number % 10)};
  char label[8];
  std::snprintf(label, sizeof label, "%c%02d", letter, id.number);
  return label;
}

}  // namespace quelmar::decode
