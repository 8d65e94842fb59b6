#pragma once

#include "link/LinkSession.h"
#include "ui/Ui.h"

namespace quelmar::session {

// The On/Off switch of the link and the two timers that run with it: the configuration queries
// after the link comes up (Timer2) and the Fix Time counter (Timer3). The caption of Button1 is
// the one record of the link state: "On" while it is off. A link whose port is lost (the
// receiver unplugged) is switched off as Off does, and the error box says why.
class LinkSwitch {
 public:
  LinkSwitch(ui::Ui& ui, link::LinkSession& link);
  LinkSwitch(const LinkSwitch&) = delete;
  LinkSwitch& operator=(const LinkSwitch&) = delete;
  ~LinkSwitch();

  void Button1Click();
  void Timer2Timer();
  void Timer3Timer();

  bool LinkIsOn() const;
  // Restarts the query sequence from its idle tick.
  void ResetQueries() { QueryStep_ = 0; }
  int QueryStep() const { return QueryStep_; }

 private:
  void SwitchOn();
  void SwitchOff();
  void LinkLost(const Error& error);

  ui::Ui& ui_;
  link::LinkSession& link_;
  int QueryStep_ = 0;
};

}  // namespace quelmar::session
