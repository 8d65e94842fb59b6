#include "decode/SkyCycles.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "text/NumberText.h"

namespace quelmar::decode {

namespace {

// Apart and not inlined: the plain reading then saves and restores no register at every field.
[[gnu::noinline]] std::pair<std::int64_t, std::optional<double>> ReadOtherField(
    std::string_view field) {
  return {text::LeadingInteger(field), text::FieldNumber(field)};
}

}  // namespace

std::pair<std::int64_t, std::optional<double>> ReadGsvField(std::string_view field) {
  // Nearly every field is empty or a few plain digits, whose two readings one pass gives; up to
  // 15 digits the number fits 64 bits and is exact as a double.
  constexpr std::size_t kPlainDigits = 15;
  if (field.empty()) return {0, std::nullopt};
  std::int64_t value = 0;
  std::size_t i = 0;
  for (; i < field.size() && i < kPlainDigits && field[i] >= '0' && field[i] <= '9'; ++i)
    value = value * 10 + (field[i] - '0');
  if (i == field.size()) return {value, static_cast<double>(value)};
  return ReadOtherField(field);
}

SkyCycles::SourceCycles& SkyCycles::Of(const GsvSource& source) {
  // The blocks of a cycle come one message after another from one source.
  if (last_ < sources_.size() && sources_[last_].source == source) return sources_[last_];
  auto at = std::lower_bound(
      sources_.begin(), sources_.end(), source,
      [](const SourceCycles& entry, const GsvSource& s) { return entry.source < s; });
  if (at == sources_.end() || at->source != source)
    at = sources_.insert(at, SourceCycles{source, {}, 0, 0, {}, {}, false, {}, {}});
  last_ = static_cast<std::size_t>(at - sources_.begin());
  return *at;
}

namespace {

// A satellite among those sorted by satellite, or null.
const SkySatellite* FindSorted(const HeardSky& sorted, SatelliteId id) {
  const std::uint64_t order = OrderOf(id);
  const auto at =
      std::lower_bound(sorted.begin(), sorted.end(), order,
                       [](const HeardSatellite& s, std::uint64_t o) { return s.order < o; });
  return at != sorted.end() && at->order == order ? at->satellite : nullptr;
}

bool LabelHolds(const SkySatellite& satellite, const GsvBlock& block) {
  return !satellite.label.empty() && SameLabelOf(block.id, satellite.label, block.number);
}

// GPS 1 to 32 fall on bits 1 to 32 and GLONASS 1 to 32 on the 32 after them: the satellites
// of a GN cycle, which holds both, rarely share a bit.
std::uint64_t SeenBit(SatelliteId id) {
  return std::uint64_t{1} << ((static_cast<unsigned>(id.number) +
                               32 * static_cast<unsigned>(id.system)) %
                              64);
}

}  // namespace

void SkyCycles::Add(const GsvSource& source, std::span<const GsvBlock> blocks) {
  SourceCycles& cycles = Of(source);
  for (const GsvBlock& block : blocks) cycles.Add(block);
}

void SkyCycles::SourceCycles::Add(const GsvBlock& block) {
  const auto end = gathering.begin() + static_cast<std::ptrdiff_t>(gathered);
  // A satellite comes once a cycle: only a block whose bit is set is looked for among those
  // gathered, as walking them all cost more than the rest of the block.
  const std::uint64_t bit = SeenBit(block.id);
  auto at =
      (seen & bit) == 0 ? end : std::find_if(gathering.begin(), end, [&](const SkySatellite& s) {
        return s.id == block.id;
      });
  seen |= bit;
  if (at == end) {
    if (gathered == gathering.size()) gathering.emplace_back();
    at = gathering.begin() + static_cast<std::ptrdiff_t>(gathered++);
    // A satellite mostly comes at the same place in every cycle, so the one in its place two
    // cycles ago is mostly itself, label and all; else the label it had in the last cycle is
    // kept. Made once, not once a message.
    if (at->id != block.id) {
      at->id = block.id;
      if (const SkySatellite* before = FindSorted(sorted, block.id)) {
        at->label = before->label;
      } else {
        at->label.clear();
      }
    }
  }
  SkySatellite& satellite = *at;
  if (!LabelHolds(satellite, block)) satellite.label = SatelliteLabel(block.id, block.number);
  std::tie(satellite.elevationValue, satellite.elevationNumber) = ReadGsvField(block.elevation);
  std::tie(satellite.azimuthValue, satellite.azimuthNumber) = ReadGsvField(block.azimuth);
  std::tie(satellite.snrValue, satellite.snrNumber) = ReadGsvField(block.snr);
}

void SkyCycles::Complete(const GsvSource& source, Clock::time_point now) {
  SourceCycles& completed = Of(source);
  completed.gathering.resize(completed.gathered);
  std::swap(completed.latest, completed.gathering);
  completed.gathered = 0;
  completed.seen = 0;
  completed.Sort(++cycles_);
  const auto since = completed.completed ? now - *completed.completed : Clock::duration::max();
  completed.interval = since <= kLongestPeriod ? since : Clock::duration{};
  completed.heard = true;
  completed.completed = now;
  for (SourceCycles& entry : sources_) {
    if (entry.heard && now - *entry.completed > entry.Patience()) {
      entry.heard = false;
      entry.latest.clear();
      entry.sorted.clear();
    }
  }
  merged_ = false;
}

// A dozen references sorted, once a cycle, so that the union merges sorted runs.
void SkyCycles::SourceCycles::Sort(std::uint64_t cycle) {
  sorted.resize(latest.size());
  std::transform(latest.begin(), latest.end(), sorted.begin(),
                 [cycle](const SkySatellite& satellite) {
                   return HeardSatellite{OrderOf(satellite.id), cycle, &satellite};
                 });
  std::sort(sorted.begin(), sorted.end(),
            [](const HeardSatellite& a, const HeardSatellite& b) { return a.order < b.order; });
}

const HeardSky& SkyCycles::Heard() const {
  if (!merged_) Merge();
  merged_ = true;
  return union_;
}

const ShownSky& SkyCycles::Shown() const {
  const HeardSky& heard = Heard();
  if (!listed_) {
    shown_.resize(heard.size());
    std::transform(heard.begin(), heard.end(), shown_.begin(),
                   [](const HeardSatellite& s) { return s.satellite; });
  }
  listed_ = true;
  return shown_;
}

// Every heard source's satellites by satellite; of a satellite that several sources (signals)
// report, the first with the strongest signal. Shown as references: nothing copied. Each cycle
// is sorted by satellite and sources come in the order of their systems, so a cycle mostly
// extends the union as it stands; only one that overlaps it (another signal of a system, GN) is
// merged into it.
void SkyCycles::Merge() const {
  listed_ = false;
  union_.clear();
  for (const SourceCycles& entry : sources_) {
    if (!entry.heard || entry.sorted.empty()) continue;
    if (union_.empty() || union_.back().order < entry.sorted.front().order) {
      union_.insert(union_.end(), entry.sorted.begin(), entry.sorted.end());
    } else {
      MergeInto(entry.sorted);
    }
  }
}

// The union so far comes from sources that sort first: a satellite it holds is taken from this
// cycle only with a stronger signal.
void SkyCycles::MergeInto(const HeardSky& cycle) const {
  merging_.resize(union_.size() + cycle.size());
  auto out = merging_.begin();
  auto shown = union_.cbegin();
  for (const HeardSatellite& heard : cycle) {
    while (shown != union_.cend() && shown->order < heard.order) *out++ = *shown++;
    if (shown != union_.cend() && shown->order == heard.order) {
      *out++ = heard.satellite->snrValue > shown->satellite->snrValue ? heard : *shown;
      ++shown;
    } else {
      *out++ = heard;
    }
  }
  out = std::copy(shown, union_.cend(), out);
  merging_.erase(out, merging_.end());
  std::swap(union_, merging_);
}

}  // namespace quelmar::decode
