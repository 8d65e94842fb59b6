#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decode/SatelliteId.h"

namespace quelmar::decode {

// One satellite in view. Its fields are read once as the block comes, as every user reads each
// of them at every draw and fix: as atol reads them (the charts), and as a decimal number, none
// when the field holds none (the command's JSON, the survey; an untracked SNR is none).
struct SkySatellite {
  SatelliteId id;
  std::string label;  // as the charts show it (SatelliteLabel)
  std::int64_t elevationValue = 0, azimuthValue = 0, snrValue = 0;
  std::optional<double> elevationNumber, azimuthNumber, snrNumber;
  friend bool operator==(const SkySatellite&, const SkySatellite&) = default;
};

// A field of a GSV block as text::LeadingInteger and text::FieldNumber read it.
std::pair<std::int64_t, std::optional<double>> ReadGsvField(std::string_view field);

// Satellites as a source's cycle gives them.
using Sky = std::vector<SkySatellite>;
// The satellites the charts show, in bar order: by system, then by number.
using ShownSky = std::vector<const SkySatellite*>;

// A satellite of a heard cycle. A completed cycle never changes, and every cycle of every source
// has a number of its own, so a satellite shown with the same order and cycle as before shows
// as it did: what draws the sky compares values only where the cycle differs.
struct HeardSatellite {
  std::uint64_t order;  // of the satellite (OrderOf)
  std::uint64_t cycle;
  const SkySatellite* satellite;
};
using HeardSky = std::vector<HeardSatellite>;

// One satellite's block of a GSV message: the fields as received.
struct GsvBlock {
  SatelliteId id;
  std::string_view number, elevation, azimuth, snr;
};

// Where a GSV cycle comes from: its talker's system (none for GN and the like) and, from NMEA
// 4.10 on, its signal id. Each source has cycles of its own.
struct GsvSource {
  std::optional<GnssSystem> talker;
  char signal = '\0';  // a hexadecimal digit, or none
  auto operator<=>(const GsvSource&) const = default;
};

// The latest complete GSV cycle of every source heard from lately. A new cycle replaces only its
// own source's satellites; a source drops out when it has missed its own period: no cycle
// completed for kSilence or 2.5 times the interval between its last two cycles, whichever is
// longer (a receiver may send one system's GSV every 5 s). A gap above kLongestPeriod is an
// absence, not a period. The tables are bounded by the
// satellite numbers there are and by the sources a GSV sentence can name.
class SkyCycles {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kSilence{3};
  static constexpr std::chrono::seconds kLongestPeriod{10};

  // The satellites of a message of a source's cycle being gathered; a later block of the same
  // satellite in the same cycle replaces it.
  void Add(const GsvSource& source, std::span<const GsvBlock> blocks);
  // The source's cycle is complete: it replaces the source's previous one and the next starts
  // empty; sources no longer heard at `now` drop out.
  void Complete(const GsvSource& source, Clock::time_point now);
  // The union of every source still heard, each satellite once, with its strongest signal; valid
  // until the next completed cycle. Merged when first asked for after a cycle completed, as
  // several sources complete theirs within one fix and the union is drawn once; whatever
  // changes a source's latest cycle must set merged_ false.
  const ShownSky& Shown() const;
  // The same union, each satellite with its order and cycle; as long valid.
  const HeardSky& Heard() const;

 private:
  // Flat tables whose storage is kept from cycle to cycle: a cycle is a dozen satellites,
  // completed every second by every source.
  struct SourceCycles {
    GsvSource source;
    // Its first `gathered` satellites are the cycle being gathered; those after them, of an
    // earlier cycle, keep their storage and labels for the next ones.
    Sky gathering;
    std::size_t gathered = 0;
    // A bit for each gathered satellite's number and system, modulo 64 (SeenBit): a block whose
    // bit is clear is of a satellite not gathered yet, which is nearly every block.
    std::uint64_t seen = 0;
    Sky latest;
    std::vector<HeardSatellite> sorted;  // latest's satellites, by satellite
    bool heard = false;                  // `latest` holds a cycle that has not missed its period
    std::optional<Clock::time_point> completed;  // the last cycle, heard or not
    Clock::duration interval{};  // between the last two cycles, zero when not a period
    void Add(const GsvBlock& block);
    void Sort(std::uint64_t cycle);
    Clock::duration Patience() const {
      return std::max<Clock::duration>(kSilence, interval * 5 / 2);
    }
  };
  SourceCycles& Of(const GsvSource& source);
  void Merge() const;
  void MergeInto(const HeardSky& cycle) const;

  std::vector<SourceCycles> sources_;  // by source
  std::size_t last_ = 0;               // the source of the latest block: its next one is likely
  std::uint64_t cycles_ = 0;           // completed by every source
  mutable HeardSky union_, merging_;   // the union, and the storage the next one is merged in
  mutable ShownSky shown_;
  mutable bool merged_ = true;
  mutable bool listed_ = true;  // shown_ lists union_
};

}  // namespace quelmar::decode
