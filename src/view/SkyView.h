#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decode/ReceiverState.h"
#include "ui/Colour.h"
#include "ui/Ui.h"

namespace quelmar::view {

// The sky plot and the signal bars: four anchor bubbles, then a bar and a bubble for each
// satellite in bar order, blue for a satellite used in the latest fix, silver grey otherwise; both
// charts describe what they show, each satellite drawn, in bar order, "<label>: elevation <e>,
// azimuth <a>, SNR <s>, used|not used", the entries separated by
// "; ", or "No satellite in view".
// Every source's cycle changes the sky, and a fix brings one from each system, so the charts are
// drawn just before the window's next paint, from the sky that holds then, and only when a
// satellite's shown values or its use in the fix changed.
class SkyView {
 public:
  explicit SkyView(ui::Ui& ui) : ui_(ui) {}
  SkyView(const SkyView&) = delete;
  SkyView& operator=(const SkyView&) = delete;
  ~SkyView();

  // A GSV cycle completed; both outlive the next paint.
  void Changed(const decode::SkyCycles& sky, const decode::UsedSatellites& used);

 private:
  // A satellite as the charts show it. Its label is the start of its part of the description.
  struct Drawn {
    std::uint64_t order = 0, cycle = 0;  // of the satellite drawn (decode::HeardSatellite)
    std::int64_t elevation = 0, azimuth = 0, snr = 0;
    bool used = false;
    // While drawing: whether it shows otherwise than in the charts drawn, or was not there.
    bool changed = true;
    double x = 0, y = 0;  // where its bubble sits, worked out from elevation and azimuth
    std::size_t offset = 0, length = 0, labelSize = 0;  // its part of the description
  };
  void Draw();
  struct Gathered {
    bool same;       // every satellite shows as it did
    bool described;  // the satellites are those described, each with its part of description_
  };
  // Takes the satellites shown into drawn_, each from its counterpart drawn.
  Gathered Gather(const decode::HeardSky& sky);
  // A satellite whose cycle or use differs from its counterpart's (`before`: null when new, or
  // `to` itself).
  void Take(const decode::HeardSatellite& from, bool used, const Drawn* before, Drawn& to) const;
  static void Place(Drawn& satellite);
  static constexpr std::size_t kNumbersSize = 112;
  static char* Numbers(const Drawn& satellite, char* out);
  // The parts of the satellites changed written over their own in description_.
  void Rewrite(const decode::HeardSky& sky);
  // The description of drawn_, with what holds of description_ copied.
  void Describe(const decode::HeardSky& sky);

  ui::Ui& ui_;
  const decode::SkyCycles* sky_ = nullptr;
  const decode::UsedSatellites* used_ = nullptr;
  std::optional<std::vector<Drawn>> drawn_;  // what the charts show, once drawn
  std::vector<Drawn> next_;                  // the storage the next other satellites are taken in
  std::string description_;                  // of drawn_
  std::string described_;                    // the storage the next one is written in
};

}  // namespace quelmar::view
