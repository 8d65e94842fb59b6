#pragma once

#include <string>
#include <vector>

#include "command/BandwidthEstimate.h"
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
  // Start enabled while no log runs, Stop while one does.
  void ShowLogState(bool logging);
  // One tip per entry of the port box, in order.
  void ShowPortTips(const std::vector<std::string>& tips);
  // The fix rate in Hz and, for a baud rate the table knows, the estimate with one decimal ("%.1f"
  // with a point in every locale), red above 100 %.
  void ShowLinkLoad(const command::LinkLoad& load);

 private:
  void EnableCommands(bool enabled);

  ui::Ui& ui_;
};

}  // namespace quelmar::view
