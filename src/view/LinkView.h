#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/BandwidthEstimate.h"
#include "link/PortNames.h"
#include "ui/Ui.h"

namespace quelmar::view {

// What follows the link's state: the link button's caption (the one record of that state), the
// port and baud boxes, the command buttons, the log buttons, the port box's tooltips and the
// data-bandwidth display.
class LinkView {
 public:
  explicit LinkView(ui::Ui& ui) : ui_(ui) {}

  // "Off" on the link button; the boxes locked; every command a user may give while the link is
  // on enabled, the log's Stop button left to the log.
  void ShowLinkOn();
  // "On" on the link button; the boxes free; the commands and the log's Stop button disabled.
  void ShowLinkOff();
  // While the baud rate is searched for: the boxes locked, the link still off; the link button
  // cancels the search.
  void ShowSearchingBaud();
  // The rate being tried, where the estimate stands: "38400..." there (a figure's room), and
  // "Searching 38400..." in its tooltip.
  void ShowSearchingAt(std::int64_t baud);
  // The search has ended without a rate, or was cancelled: the boxes free again.
  void ShowSearchFailed();
  // The rate the search found or the link switched to, in the baud box, which the estimate and the
  // update read.
  void ShowFoundBaud(std::int64_t baud);
  // Start enabled while no log runs, Stop while one does.
  void ShowLogState(bool logging);
  // What each entry of the port box opens, in order: beside the entry in the open list (present
  // devices, likely receivers marked) and in its tooltip.
  void ShowPortEntries(const std::vector<link::PortCatalogue::Entry>& entries);
  // The fix rate in Hz and, for a baud rate the table knows, the estimate with one decimal ("%.1f"
  // with a point in every locale), red above 100 %; "--" in black, with the reason in its
  // tooltip, while the rate is to be found or is one the table has no figures for.
  // The estimate's context menu offers the lowest rate of the load table the output fits under,
  // enabled while the link is on; none when no rate fits or the link is at that rate already.
  void ShowLinkLoad(const command::LinkLoad& load);
  // The rate the context menu offers while the link is on.
  std::optional<std::int64_t> OfferedRate() const { return linkOn_ ? offered_ : std::nullopt; }

 private:
  void EnableCommands(bool enabled);
  void ShowNoEstimate(std::string_view reason);
  void ShowLoadPercent(std::string_view text, ui::Colour colour);
  // What the estimate's place says when there is no estimate: the rate a search tries, or "--".
  std::string NoEstimateText() const;
  // "Searching 38400..." while a search tries 38400.
  std::string SearchText() const;

  void ShowRateOffer();

  std::optional<std::int64_t> searchingAt_;
  std::optional<std::int64_t> offered_;
  bool linkOn_ = false;
  // The log state the two log buttons show, until another call sets one of them.
  std::optional<bool> logShown_;

  ui::Ui& ui_;
};

}  // namespace quelmar::view
