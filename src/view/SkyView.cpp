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
  Place();
  Describe();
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
  std::swap(description_, described_);
  ui_.SetAccessibleDescription(Control::SkyChart, description_);
  ui_.SetAccessibleDescription(Control::SignalChart, description_);
  // The list drawn before becomes the next one to fill: its strings' storage is used again.
  if (!drawn_) drawn_.emplace();
  std::swap(*drawn_, next_);
}

// Both lists are in the same order (by satellite), so one walk finds each satellite's
// counterpart; the same number of satellites, each found and unchanged, is the same sky.
bool SkyView::Gather() {
  const decode::ShownSky& sky = sky_->Shown();
  bool same = drawn_ && drawn_->size() == sky.size();
  const Drawn* before = drawn_ ? drawn_->data() : nullptr;
  const Drawn* const end = drawn_ ? before + drawn_->size() : nullptr;
  next_.resize(sky.size());
  for (std::size_t i = 0; i < sky.size(); ++i) {
    const decode::SkySatellite& from = *sky[i];
    Drawn& to = next_[i];
    const std::uint64_t order = decode::OrderOf(from.id);
    const bool labelHolds = to.order == order && decode::SameLabelOf(to.id, to.label, from.label);
    to.id = from.id;
    to.order = order;
    if (!labelHolds) to.label = from.label;
    to.elevation = from.elevationValue;
    to.azimuth = from.azimuthValue;
    to.snr = from.snrValue;
    to.used = used_->Contains(from.id);
    while (before != end && before->order < order) ++before;
    to.before = before != end && before->order == order ? before : nullptr;
    to.unchanged = to.before != nullptr && to.ShowsAs(*to.before);
    same = same && to.unchanged;
  }
  return same;
}

// A bubble moves only when its elevation or azimuth does, a degree in minutes.
void SkyView::Place() {
  constexpr double kPi = 3.141592653589793;
  for (Drawn& satellite : next_) {
    const Drawn* before = satellite.before;
    if (before != nullptr && before->elevation == satellite.elevation &&
        before->azimuth == satellite.azimuth) {
      satellite.x = before->x;
      satellite.y = before->y;
    } else {
      const double e = static_cast<double>(satellite.elevation) * kPi / 180;
      const double a = static_cast<double>(satellite.azimuth) * kPi / 180;
      satellite.x = 100 * std::cos(e) * std::sin(a);
      satellite.y = 100 * std::cos(e) * std::cos(a);
    }
  }
}

// Most parts stay as they were from one cycle to the next, and the satellites of a system not
// heard since come one after another: such a stretch of the description drawn is copied at once,
// and only the parts that changed are written again.
void SkyView::Describe() {
  constexpr std::string_view kSeparator = "; ";
  std::string& out = described_;
  out.clear();
  std::size_t copyFrom = 0, copyTo = 0;  // of description_, still to copy
  const auto flush = [&] {
    out.append(description_, copyFrom, copyTo - copyFrom);
    copyFrom = copyTo = 0;
  };
  for (Drawn& satellite : next_) {
    const std::size_t separator = &satellite == next_.data() ? 0 : kSeparator.size();
    if (satellite.unchanged) {
      const Drawn& before = *satellite.before;
      satellite.length = before.length;
      if (copyTo != copyFrom && before.offset == copyTo + kSeparator.size()) {
        satellite.offset = out.size() + (before.offset - copyFrom);
      } else {
        flush();
        out.append(kSeparator.substr(0, separator));
        satellite.offset = out.size();
        copyFrom = before.offset;
      }
      copyTo = before.offset + before.length;
      continue;
    }
    flush();
    out.append(kSeparator.substr(0, separator));
    satellite.offset = out.size();
    // Its name and numbers at once: at most 38 + 3 * 20 characters after the label.
    char numbers[112];
    char* end = PutNumber(numbers, ": elevation ", satellite.elevation);
    end = PutNumber(end, ", azimuth ", satellite.azimuth);
    end = PutNumber(end, ", SNR ", satellite.snr);
    const std::string_view usage = satellite.used ? ", used" : ", not used";
    end = std::copy(usage.begin(), usage.end(), end);
    out.append(satellite.label).append(numbers, end);
    satellite.length = out.size() - satellite.offset;
  }
  flush();
  if (next_.empty()) out = "No satellite in view";
}

}  // namespace quelmar::view
