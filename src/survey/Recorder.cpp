#include "survey/Recorder.h"

#include "text/NumberText.h"

namespace quelmar::survey {
namespace {

std::optional<double> MeanSnrOfUsed(const decode::ShownSky& sky,
                                    const decode::UsedSatellites& used) {
  double sum = 0;
  int n = 0;
  for (const auto* satellite : sky) {
    const auto& snr = satellite->snrNumber;
    if (!snr || !used.Contains(satellite->id)) continue;
    sum += *snr;
    ++n;
  }
  if (n == 0) return std::nullopt;
  return sum / n;
}

}  // namespace

// The GGA's position, when it has a fix and both coordinates read. Its decoder has read the
// coordinates into degrees with their texts (or kept those it read from the same fields).
std::optional<Geodetic> Recorder::PositionOf(const decode::FieldTable& fields,
                                             const decode::DisplayTexts& texts) {
  if (text::LeadingInteger(fields[6]) <= 0) return std::nullopt;
  const auto& latitude = texts.latitudeDegrees;
  const auto& longitude = texts.longitudeDegrees;
  if (!latitude || !longitude) return std::nullopt;
  return Geodetic{*latitude, *longitude, altitude_.Of(fields[9], text::FieldNumber).value_or(0)};
}

Observed Recorder::Heard(const decode::FieldTable& fields, const decode::Changes& changes,
                         const decode::ReceiverState& state, double now) {
  using Kind = decode::SentenceKind;
  Observed observed;
  if (changes.sky) skyChanged_ = now;
  if (changes.kind == Kind::GGA) {
    SampleSky(state);
    if (pending_) observed.epoch = Complete(state);
    // $GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000*6C
    Fix fix;
    fix.time = now;
    const auto position = PositionOf(fields, state.texts);
    pendingHasFix_ = position.has_value();
    if (position) fix.position = *position;
    fix.used = static_cast<int>(text::LeadingInteger(fields[7]));
    pending_ = fix;
  } else if (changes.kind == Kind::GSA && pending_) {
    observed.epoch = Complete(state);
  } else if (changes.kind == Kind::ReceiverReply) {
    // $PMTK010,001*2E: the receiver has started
    observed.receiverStarted = fields[0] == "PMTK010" && fields[1] == "001";
  }
  return observed;
}

Fix Recorder::Complete(const decode::ReceiverState& state) {
  Fix fix = *pending_;
  pending_.reset();
  if (pendingHasFix_)
    fix.mode = SameText(state.texts.fixMode, "2D") ? FixMode::TwoD : FixMode::ThreeD;
  if (fix.mode != FixMode::None) fix.pdop = pdop_.Of(state.texts.pdop, text::FieldNumber);
  fixes_.push_back(fix);
  if (fixes_.size() > kMostFixes) fixes_.pop_front();
  history_.Add({fix.time, fix.used, inView_, fix.pdop, meanSnrUsed_});
  return fix;
}

// At a GGA every GSA and GSV of the fix before it have come: the sky and the satellites used are
// whole (the first GSA of the next fix begins a new set).
void Recorder::SampleSky(const decode::ReceiverState& state) {
  if (!skyChanged_) return;
  const auto& sky = state.sky.Shown();
  inView_ = static_cast<int>(sky.size());
  meanSnrUsed_ = MeanSnrOfUsed(sky, state.used);
  history_.AddSky(*skyChanged_, sky);
  skyChanged_.reset();
}

std::optional<Fix> Recorder::Flush(const decode::ReceiverState& state) {
  if (!pending_) return std::nullopt;
  return Complete(state);
}

void Recorder::Clear() {
  pending_.reset();
  skyChanged_.reset();
  fixes_.clear();
  history_.Clear();
}

}  // namespace quelmar::survey
