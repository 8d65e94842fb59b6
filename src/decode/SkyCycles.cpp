#include "decode/SkyCycles.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "text/NumberText.h"

namespace quelmar::decode {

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
  return {text::LeadingInteger(field), text::FieldNumber(field)};
}

SkyCycles::SourceCycles& SkyCycles::Of(const GsvSource& source) {
  // The blocks of a cycle come one message after another from one source.
  if (last_ < sources_.size() && sources_[last_].source == source) return sources_[last_];
  auto at = std::lower_bound(
      sources_.begin(), sources_.end(), source,
      [](const SourceCycles& entry, const GsvSource& s) { return entry.source < s; });
  if (at == sources_.end() || at->source != source)
    at = sources_.insert(at, SourceCycles{source, {}, {}, {}, false, {}, {}});
  last_ = static_cast<std::size_t>(at - sources_.begin());
  return *at;
}

namespace {

Sky::iterator Find(Sky& sky, SatelliteId id) {
  return std::find_if(sky.begin(), sky.end(), [&](const SkySatellite& s) { return s.id == id; });
}

// A satellite among those sorted by satellite, or null.
template <typename Heard>
const SkySatellite* FindSorted(const std::vector<Heard>& sorted, SatelliteId id) {
  const std::uint64_t order = OrderOf(id);
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), order,
                                   [](const Heard& s, std::uint64_t o) { return s.order < o; });
  return at != sorted.end() && at->order == order ? at->satellite : nullptr;
}

bool LabelHolds(const SkySatellite& satellite, const GsvBlock& block) {
  return !satellite.label.empty() && SameLabelOf(block.id, satellite.label, block.number);
}

}  // namespace

void SkyCycles::Add(const GsvSource& source, const GsvBlock& block) {
  SourceCycles& cycles = Of(source);
  Sky& gathering = cycles.gathering;
  const auto at = Find(gathering, block.id);
  const bool fresh = at == gathering.end();
  SkySatellite& satellite = fresh ? gathering.emplace_back() : *at;
  if (fresh) {
    satellite.id = block.id;
    // The label it had in the source's last cycle is kept: made once, not once a message.
    if (const SkySatellite* before = FindSorted(cycles.sorted, block.id))
      satellite.label = before->label;
  }
  if (!LabelHolds(satellite, block)) satellite.label = SatelliteLabel(block.id, block.number);
  std::tie(satellite.elevationValue, satellite.elevationNumber) = ReadGsvField(block.elevation);
  std::tie(satellite.azimuthValue, satellite.azimuthNumber) = ReadGsvField(block.azimuth);
  std::tie(satellite.snrValue, satellite.snrNumber) = ReadGsvField(block.snr);
}

void SkyCycles::Complete(const GsvSource& source, Clock::time_point now) {
  SourceCycles& completed = Of(source);
  std::swap(completed.latest, completed.gathering);
  completed.gathering.clear();
  completed.Sort();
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
void SkyCycles::SourceCycles::Sort() {
  sorted.resize(latest.size());
  std::transform(latest.begin(), latest.end(), sorted.begin(), [](const SkySatellite& satellite) {
    return Heard{OrderOf(satellite.id), &satellite};
  });
  std::sort(sorted.begin(), sorted.end(),
            [](const Heard& a, const Heard& b) { return a.order < b.order; });
}

const ShownSky& SkyCycles::Shown() const {
  if (!merged_) Merge();
  merged_ = true;
  return shown_;
}

// Every heard source's satellites by satellite; of a satellite that several sources (signals)
// report, the first with the strongest signal. Shown as references: nothing copied. Each cycle
// is sorted by satellite, so the union merges sorted runs, which costs a fraction of a sort.
void SkyCycles::Merge() const {
  heard_.clear();
  ends_.clear();
  for (const SourceCycles& entry : sources_) {
    if (!entry.heard || entry.sorted.empty()) continue;
    // Systems come in source order too: a cycle that sorts after the run before extends it.
    const bool extends = !heard_.empty() && !(entry.sorted.front().order < heard_.back().order);
    heard_.insert(heard_.end(), entry.sorted.begin(), entry.sorted.end());
    if (extends) {
      ends_.back() = heard_.size();
    } else {
      ends_.push_back(heard_.size());
    }
  }
  while (ends_.size() > 1) MergeRunPairs();
  shown_.clear();
  for (auto run = heard_.begin(); run != heard_.end();) {
    auto strongest = run;
    auto it = run + 1;
    for (; it != heard_.end() && it->order == run->order; ++it) {
      if (it->satellite->snrValue > strongest->satellite->snrValue) strongest = it;
    }
    shown_.push_back(strongest->satellite);
    run = it;
  }
}

// Halves the runs: each pair of neighbours becomes one. std::merge takes the first run's
// satellite first among equals, so a satellite's reports stay in source order.
void SkyCycles::MergeRunPairs() const {
  merging_.resize(heard_.size());
  auto out = merging_.begin();
  std::size_t merged = 0;
  auto begin = heard_.begin();
  for (std::size_t run = 0; run < ends_.size(); run += 2) {
    const auto middle = heard_.begin() + static_cast<std::ptrdiff_t>(ends_[run]);
    const auto end = run + 1 < ends_.size()
                         ? heard_.begin() + static_cast<std::ptrdiff_t>(ends_[run + 1])
                         : middle;
    out = std::merge(begin, middle, middle, end, out,
                     [](const Heard& a, const Heard& b) { return a.order < b.order; });
    ends_[merged++] = static_cast<std::size_t>(out - merging_.begin());
    begin = end;
  }
  ends_.resize(merged);
  std::swap(heard_, merging_);
}

}  // namespace quelmar::decode
