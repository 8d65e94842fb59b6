#include "view/SkyView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "text/NumberText.h"

namespace quelmar::view {

using ui::Control;

namespace {

template <std::size_t N>
char* Put(char* out, const char (&text)[N]) {
  return std::copy_n(text, N - 1, out);
}

// A name and a number after it: degrees and dB-Hz, of at most three digits.
template <std::size_t N>
char* PutNumber(char* out, const char (&name)[N], std::int64_t value) {
  return text::PutInteger(Put(out, name), value);
}

}  // namespace

SkyView::~SkyView() {
  if (sky_ != nullptr) ui_.DrawBeforePaint(Control::SkyChart, {});
}

void SkyView::Changed(const decode::SkyCycles& sky, const decode::UsedSatellites& used) {
  sky_ = &sky;
  used_ = &used;
  ui_.DrawBeforePaint(Control::SkyChart, [this] { Draw(); });
}

void SkyView::Draw() {
  const decode::HeardSky& sky = sky_->Heard();
  const Gathered gathered = Gather(sky);
  if (gathered.same) return;
  if (gathered.described) {
    Rewrite(sky);
  } else {
    Describe(sky);
  }
  ui_.SeriesClear(Control::SkySeries);
  ui_.SeriesClear(Control::SignalSeries);
  // The anchors make the plot span -150 to 150 both ways, so it matches the sky picture.
  for (const auto& [x, y] : {std::pair{150, 150}, {150, -150}, {-150, 150}, {-150, -150}}) {
    ui_.AddBubble(Control::SkySeries, x, y, 1, "", std::nullopt);
  }
  for (std::size_t i = 0; i < drawn_->size(); ++i) {
    const Drawn& satellite = (*drawn_)[i];
    const std::string& label = sky[i].satellite->label;
    const ui::Colour colour = satellite.used ? ui::kBlue : ui::kSilver;
    ui_.AddBar(Control::SignalSeries, static_cast<double>(satellite.snr), label, colour);
    ui_.AddBubble(Control::SkySeries, satellite.x, satellite.y, 20, label, colour);
  }
  ui_.SetAccessibleDescription(Control::SkyChart, description_);
  ui_.SetAccessibleDescription(Control::SignalChart, description_);
}

// Both lists are in the same order (by satellite), so one walk finds each satellite's
// counterpart; the same number of satellites, each found and unchanged, is the same sky. Between
// most draws the satellites are those drawn, and each is taken in place.
SkyView::Gathered SkyView::Gather(const decode::HeardSky& sky) {
  const bool first = !drawn_;
  if (first) drawn_.emplace();
  std::vector<Drawn>& drawn = *drawn_;
  const bool aligned = !first && drawn.size() == sky.size() &&
                       std::equal(sky.begin(), sky.end(), drawn.begin(),
                                  [](const decode::HeardSatellite& s, const Drawn& d) {
                                    return s.order == d.order;
                                  });
  std::vector<Drawn>& taken = aligned ? drawn : next_;
  taken.resize(sky.size());
  bool same = aligned;
  // Walked through locals: Take's call would have the lists' ends read again at every step.
  const decode::UsedSatellites& used = *used_;
  const Drawn* before = drawn.data();
  const Drawn* const end = before + drawn.size();
  Drawn* to = taken.data();
  for (const decode::HeardSatellite& from : sky) {
    while (before != end && before->order < from.order) ++before;
    const Drawn* counterpart = before != end && before->order == from.order ? before : nullptr;
    const bool inFix = used.Contains(decode::SatelliteOf(from.order));
    if (counterpart != nullptr && counterpart->cycle == from.cycle && counterpart->used == inFix) {
      if (to != counterpart) *to = *counterpart;
      to->changed = false;
    } else {
      Take(from, inFix, counterpart, *to);
    }
    same = same && !to->changed;
    ++to;
  }
  if (!aligned) std::swap(drawn, next_);
  return {same, aligned};
}

namespace {

constexpr double kPi = 3.141592653589793;
constexpr std::int64_t kTurn = 360;

double Radians(std::int64_t degrees) {
  return static_cast<double>(degrees) * kPi / 180;
}

// The cosine and sine of every whole degree of a turn, worked out once by the same calls: a
// bubble's place cost three library calls, about 150 instructions, every time it moved.
struct Turn {
  std::array<double, kTurn> cos{}, sin{};
  Turn() {
    for (std::int64_t d = 0; d < kTurn; ++d) {
      cos[static_cast<std::size_t>(d)] = std::cos(Radians(d));
      sin[static_cast<std::size_t>(d)] = std::sin(Radians(d));
    }
  }
};

double Cos(const Turn& turn, std::int64_t degrees) {
  return degrees >= 0 && degrees < kTurn ? turn.cos[static_cast<std::size_t>(degrees)]
                                         : std::cos(Radians(degrees));
}

double Sin(const Turn& turn, std::int64_t degrees) {
  return degrees >= 0 && degrees < kTurn ? turn.sin[static_cast<std::size_t>(degrees)]
                                         : std::sin(Radians(degrees));
}

}  // namespace

// Where a bubble sits: worked out only when it moves, a degree in minutes.
void SkyView::Place(Drawn& satellite) {
  static const Turn turn;
  const double e = Cos(turn, satellite.elevation);
  satellite.x = 100 * e * Sin(turn, satellite.azimuth);
  satellite.y = 100 * e * Cos(turn, satellite.azimuth);
}

// Inline: a sky of one source takes every satellite so at every draw.
inline void SkyView::Take(const decode::HeardSatellite& from, bool used, const Drawn* before,
                          Drawn& to) const {
  const decode::SkySatellite& satellite = *from.satellite;
  const bool moved = before == nullptr || before->elevation != satellite.elevationValue ||
                     before->azimuth != satellite.azimuthValue;
  if (before != nullptr && before != &to) to = *before;
  to.changed = moved || before->snr != satellite.snrValue || before->used != used ||
               !decode::SameLabelOf(
                   satellite.id, satellite.label,
                   std::string_view(description_).substr(before->offset, before->labelSize));
  to.order = from.order;
  to.cycle = from.cycle;
  to.elevation = satellite.elevationValue;
  to.azimuth = satellite.azimuthValue;
  to.snr = satellite.snrValue;
  to.used = used;
  if (moved) Place(to);
}

// A part of the description after its label: at most 38 + 3 * 20 characters.
char* SkyView::Numbers(const Drawn& satellite, char* out) {
  out = PutNumber(out, ": elevation ", satellite.elevation);
  out = PutNumber(out, ", azimuth ", satellite.azimuth);
  out = PutNumber(out, ", SNR ", satellite.snr);
  return satellite.used ? Put(out, ", used") : Put(out, ", not used");
}

// Between most draws only a few SNRs change: each changed part is written over its own in the
// description drawn, and the parts after it move if its length changed.
void SkyView::Rewrite(const decode::HeardSky& sky) {
  std::ptrdiff_t moved = 0;
  // Through a local span: the description's writes would have the list read again at every step.
  const std::span<Drawn> drawn(*drawn_);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    Drawn& satellite = drawn[i];
    satellite.offset =
        static_cast<std::size_t>(static_cast<std::ptrdiff_t>(satellite.offset) + moved);
    if (!satellite.changed) continue;
    const std::string& label = sky[i].satellite->label;
    char numbers[kNumbersSize];
    const auto count = static_cast<std::size_t>(Numbers(satellite, numbers) - numbers);
    const std::size_t length = label.size() + count;
    if (label.size() == satellite.labelSize && length == satellite.length) {
      // Mostly so: copied over its place, as a replace cost four times as much.
      const auto at = description_.begin() + static_cast<std::ptrdiff_t>(satellite.offset);
      std::copy(numbers, numbers + count, std::copy(label.begin(), label.end(), at));
    } else {
      description_.replace(satellite.offset, satellite.labelSize, label);
      description_.replace(satellite.offset + label.size(), satellite.length - satellite.labelSize,
                           numbers, count);
      moved += static_cast<std::ptrdiff_t>(length) - static_cast<std::ptrdiff_t>(satellite.length);
    }
    satellite.labelSize = label.size();
    satellite.length = length;
  }
}

// Most parts stay as they were from one cycle to the next, and the satellites of a system not
// heard since come one after another: such a stretch of the description drawn is copied at once,
// and only the parts that changed are written again. Written through a pointer into room for the
// longest it can be, as every append checked the room and called to copy a few characters.
void SkyView::Describe(const decode::HeardSky& sky) {
  constexpr std::string_view kSeparator = "; ";
  const std::span<Drawn> drawn(*drawn_);  // as in Rewrite
  if (drawn.empty()) {
    description_ = "No satellite in view";
    return;
  }
  // The stretches copied are apart within description_; each part written anew needs its label,
  // its numbers and a separator.
  std::size_t room = description_.size();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    room += kSeparator.size();
    if (drawn[i].changed) room += sky[i].satellite->label.size() + kNumbersSize;
  }
  described_.resize(room);
  char* const begin = described_.data();
  char* out = begin;
  const char* const before = description_.data();
  std::size_t copyFrom = 0, copyTo = 0;  // of description_, still to copy
  const auto flush = [&] {
    out = std::copy(before + copyFrom, before + copyTo, out);
    copyFrom = copyTo = 0;
  };
  const auto at = [&] { return static_cast<std::size_t>(out - begin); };
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    Drawn& satellite = drawn[i];
    if (!satellite.changed) {
      const std::size_t drawnAt = satellite.offset;
      if (copyTo != copyFrom && drawnAt == copyTo + kSeparator.size()) {
        satellite.offset = at() + (drawnAt - copyFrom);
      } else {
        flush();
        if (i != 0) out = std::copy(kSeparator.begin(), kSeparator.end(), out);
        satellite.offset = at();
        copyFrom = drawnAt;
      }
      copyTo = drawnAt + satellite.length;
      continue;
    }
    flush();
    if (i != 0) out = std::copy(kSeparator.begin(), kSeparator.end(), out);
    satellite.offset = at();
    const std::string& label = sky[i].satellite->label;
    out = Numbers(satellite, std::copy(label.begin(), label.end(), out));
    satellite.labelSize = label.size();
    satellite.length = at() - satellite.offset;
  }
  flush();
  described_.resize(at());
  std::swap(description_, described_);
}

}  // namespace quelmar::view
