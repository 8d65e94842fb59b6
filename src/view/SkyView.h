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
  // A satellite as the charts show it.
  struct Drawn {
    decode::SatelliteId id;
    std::string label;
    std::int64_t elevation, azimuth, snr;
    bool used;
    double x = 0, y = 0;  // where its bubble sits, worked out from elevation and azimuth
    std::string part;     // its part of the description
    bool Shows(const Drawn& other) const;
  };
  void Draw();
  // Takes the satellites shown into next_; whether they show as drawn_ does.
  bool Gather();
  // Where each bubble sits and what each part says: kept from drawn_ where they hold.
  void PlaceAndDescribe();

  ui::Ui& ui_;
  const decode::SkyCycles* sky_ = nullptr;
  const decode::UsedSatellites* used_ = nullptr;
  std::optional<std::vector<Drawn>> drawn_;  // what the charts show, once drawn
  std::vector<Drawn> next_;
  std::string description_;
};

}  // namespace quelmar::view
