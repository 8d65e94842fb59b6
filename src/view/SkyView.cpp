#include "view/SkyView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "text/NumberText.h"

namespace quelmar::view {

using text::LeadingInteger;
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
  Place();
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
  Describe();
  ui_.SetAccessibleDescription(Control::SkyChart, description_);
  ui_.SetAccessibleDescription(Control::SignalChart, description_);
  drawn_.emplace();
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
    if (to.label != from.label) to.label = from.label;
    to.elevation = LeadingInteger(from.elevation);
    to.azimuth = LeadingInteger(from.azimuth);
    to.snr = LeadingInteger(from.snr);
    to.used = used_->Contains(from.id);
    if (same) {
      const Drawn& was = (*drawn_)[i];
      same = was.id == to.id && was.elevation == to.elevation && was.azimuth == to.azimuth &&
             was.snr == to.snr && was.used == to.used && was.label == to.label;
    }
  }
  return same;
}

// A bubble moves only when its elevation or azimuth does, a degree in minutes: the position
// drawn before is kept, as both lists are in the same order (by satellite).
void SkyView::Place() {
  constexpr double kPi = 3.141592653589793;
  auto before = drawn_ ? drawn_->cbegin() : next_.cend();
  const auto end = drawn_ ? drawn_->cend() : next_.cend();
  for (Drawn& satellite : next_) {
    while (before != end && before->id < satellite.id) ++before;
    if (before != end && before->id == satellite.id && before->elevation == satellite.elevation &&
        before->azimuth == satellite.azimuth) {
      satellite.x = before->x;
      satellite.y = before->y;
      continue;
    }
    const double e = static_cast<double>(satellite.elevation) * kPi / 180;
    const double a = static_cast<double>(satellite.azimuth) * kPi / 180;
    satellite.x = 100 * std::cos(e) * std::sin(a);
    satellite.y = 100 * std::cos(e) * std::cos(a);
  }
}

void SkyView::Describe() {
  description_.clear();
  if (next_.empty()) {
    description_ = "No satellite in view";
    return;
  }
  for (const Drawn& satellite : next_) {
    if (!description_.empty()) description_ += "; ";
    description_ += satellite.label;
    // The rest of a satellite's part at once: three names and numbers, at most 38 + 3 * 20.
    char part[112];
    char* out = PutNumber(part, ": elevation ", satellite.elevation);
    out = PutNumber(out, ", azimuth ", satellite.azimuth);
    out = PutNumber(out, ", SNR ", satellite.snr);
    const std::string_view usage = satellite.used ? ", used" : ", not used";
    out = std::copy(usage.begin(), usage.end(), out);
    description_.append(part, out);
  }
}

}  // namespace quelmar::view
