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
    // The id as one number, in the same order (OrderOf), kept beside it: worked out at every step
    // of the walk over the charts drawn, it cost the path 1 % more.
    std::uint64_t order = 0;
    std::string label;
    std::int64_t elevation, azimuth, snr;
    bool used;
    double x = 0, y = 0;  // where its bubble sits, worked out from elevation and azimuth
    std::size_t offset = 0, length = 0;  // its part of the description
    // While drawing: the same satellite in the charts drawn, and whether it shows as it did.
    const Drawn* before = nullptr;
    bool unchanged = false;
    bool ShowsAs(const Drawn& same) const {  // the same satellite
      return elevation == same.elevation && azimuth == same.azimuth && snr == same.snr &&
             used == same.used && decode::SameLabelOf(id, label, same.label);
    }
  };
  void Draw();
  // Takes the satellites shown into next_, each with its counterpart drawn; whether they all show
  // as drawn_ does.
  bool Gather();
  // Where each bubble sits: kept from drawn_ where it holds.
  void Place();
  // The description of next_ into described_, with what holds of description_ copied.
  void Describe();

  ui::Ui& ui_;
  const decode::SkyCycles* sky_ = nullptr;
  const decode::UsedSatellites* used_ = nullptr;
  std::optional<std::vector<Drawn>> drawn_;  // what the charts show, once drawn
  std::vector<Drawn> next_;
  std::string description_;  // of drawn_
  std::string described_;    // of next_, then the storage the next description is written in
};

}  // namespace quelmar::view
