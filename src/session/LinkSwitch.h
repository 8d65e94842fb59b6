#pragma once

#include "link/LinkSession.h"
#include "ui/Ui.h"

namespace quelmar::session {

// The On/Off switch of the link and the two timers that run with it: the configuration queries
// after the link comes up (the query timer) and the Fix Time counter. The caption of the link
// button is the one record of the link state: "On" while it is off.
class LinkSwitch {
 public:
  LinkSwitch(ui::Ui& ui, link::LinkSession& link);

  void ToggleLink();
  void SendNextQuery();
  void CountFixTime();

  bool LinkIsOn() const;
  // Restarts the query sequence from its idle tick.
  void ResetQueries() { queryStep_ = 0; }
  int QueryStep() const { return queryStep_; }

 private:
  void SwitchOn();
  void SwitchOff();

  ui::Ui& ui_;
  link::LinkSession& link_;
  int queryStep_ = 0;
};

}  // namespace quelmar::session
