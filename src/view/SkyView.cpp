#include "view/SkyView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace quelmar::view {

using ui::Control;

namespace {

char* PutNumber(char* out, std::string_view name, std::int64_t value) {
  out = std::copy(name.begin(), name.end(), out);
  return std::to_chars(out, out + 20, value).ptr;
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
  if (Gather()) return;
  PlaceAndDescribe();
  ui_.SeriesClear(Control::SkySeries);
  ui_.SeriesClear(Control::SignalSeries);
  // The anchors make the plot span -150 to 150 both ways, so it matches the sky picture.
  for (const auto& [x, y] : {std::pair{150, 150}, {150, -150}, {-150, 150}, {-150, -150}}) {
    ui_.AddBubble(Control::SkySeries, x, y, 1, "", std::nullopt);
  }
  for (const Drawn& satellite : next_) {
    const ui::Colour colour = satellite.used ? ui::kBlue : ui::kSilver;
    ui_.AddBar(Control::SignalSeries, static_cast<double>(satellite.snr), satellite.label, colour);
    ui_.AddBubble(Control::SkySeries, satellite.x, satellite.y, 20, satellite.label, colour);
  }
  description_.clear();
  for (const Drawn& satellite : next_) {
    if (!description_.empty()) description_ += "; ";
    description_ += satellite.part;
  }
  if (next_.empty()) description_ = "No satellite in view";
  ui_.SetAccessibleDescription(Control::SkyChart, description_);
  ui_.SetAccessibleDescription(Control::SignalChart, description_);
  // The list drawn before becomes the next one to fill: its strings' storage is used again.
  if (!drawn_) drawn_.emplace();
  std::swap(*drawn_, next_);
}

bool SkyView::Gather() {
  const decode::ShownSky& sky = sky_->Shown();
  bool same = drawn_ && drawn_->size() == sky.size();
  next_.resize(sky.size());
  for (std::size_t i = 0; i < sky.size(); ++i) {
    const decode::SkySatellite& from = *sky[i];
    Drawn& to = next_[i];
    to.id = from.id;
    if (!decode::SameLabel(to.label, from.label)) to.label = from.label;
    to.elevation = from.elevationValue;
    to.azimuth = from.azimuthValue;
    to.snr = from.snrValue;
    to.used = used_->Contains(from.id);
    same = same && to.Shows((*drawn_)[i]);
  }
  return same;
}

bool SkyView::Drawn::Shows(const Drawn& other) const {
  return id == other.id && elevation == other.elevation && azimuth == other.azimuth &&
         snr == other.snr && used == other.used && decode::SameLabel(label, other.label);
}

// A bubble moves only when its elevation or azimuth does, a degree in minutes, and most parts of
// the description stay as they were from one cycle to the next: what was worked out for the
// charts drawn is kept, found by walking both lists, which are in the same order (by satellite).
void SkyView::PlaceAndDescribe() {
  constexpr double kPi = 3.141592653589793;
  auto before = drawn_ ? drawn_->begin() : next_.end();
  const auto end = drawn_ ? drawn_->end() : next_.end();
  for (Drawn& satellite : next_) {
    while (before != end && before->id < satellite.id) ++before;
    const bool was = before != end && before->id == satellite.id;
    if (was && before->elevation == satellite.elevation && before->azimuth == satellite.azimuth) {
      satellite.x = before->x;
      satellite.y = before->y;
    } else {
      const double e = static_cast<double>(satellite.elevation) * kPi / 180;
      const double a = static_cast<double>(satellite.azimuth) * kPi / 180;
      satellite.x = 100 * std::cos(e) * std::sin(a);
      satellite.y = 100 * std::cos(e) * std::cos(a);
    }
    // drawn_ is replaced once drawn: its part can move over.
    if (was && satellite.Shows(*before)) {
      std::swap(satellite.part, before->part);
      continue;
    }
    // Its name and numbers at once: at most 38 + 3 * 20 characters after the label.
    char numbers[112];
    char* out = PutNumber(numbers, ": elevation ", satellite.elevation);
    out = PutNumber(out, ", azimuth ", satellite.azimuth);
    out = PutNumber(out, ", SNR ", satellite.snr);
    const std::string_view usage = satellite.used ? ", used" : ", not used";
    out = std::copy(usage.begin(), usage.end(), out);
    satellite.part.assign(satellite.label).append(numbers, out);
  }
}

}  // namespace quelmar::view
