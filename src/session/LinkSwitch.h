#pragma once

#include "link/LinkSession.h"
#include "session/LineRateWatch.h"
#include "ui/Ui.h"
#include "view/LinkView.h"
#include "view/StatusView.h"

namespace quelmar::session {

// The On/Off switch of the link and the two timers that run with it: the configuration queries
// after the link comes up (the query timer) and the Fix Time counter. A link whose port is lost
// (the receiver unplugged) is switched off as Off does, and the error box says why.
class LinkSwitch {
 public:
  LinkSwitch(ui::Ui& ui, link::LinkSession& link, view::LinkView& linkView,
             view::StatusView& status);

  // A failure to switch on leaves the link off. With "Auto" in the baud box, On first searches
  // for the receiver's rate; the link comes up when it is found, or the failure is shown then.
  Result<> ToggleLink();
  // The window is closing: a search under way ends without bringing the link up.
  void StopBaudSearch() {
    searching_ = false;
    link_.StopBaudSearch();
  }
  // One query per tick after the link comes up or the receiver restarts, then the timer stops.
  void SendNextQuery();
  // Counts the seconds without a 3D fix.
  void CountFixTime();
  // Once a second while the link is on: says so once, early on, when bytes come but no sentence.
  void WatchLineRate();
  // A sentence with a valid checksum has arrived.
  void SentenceArrived() { rateWatch_.SentenceArrived(); }

  // The port was lost: the link goes off as Off does, and the error box says why.
  void LinkLost(const Failure& failure);

  // Replays the queries from the start, as after a restart.
  void RestartQueries();
  int QueryStep() const { return queryStep_; }

 private:
  Result<> SwitchOn();
  Result<> SearchBaudThenSwitchOn();
  // The port is open at its rate: the timers run, the view shows the link on.
  void LinkCameUp();
  void SwitchOff();

  ui::Ui& ui_;
  link::LinkSession& link_;
  view::LinkView& linkView_;
  view::StatusView& status_;
  int queryStep_ = 0;
  bool searching_ = false;  // for the rate, under Auto: a press of the link button cancels it
  LineRateWatch rateWatch_;
};

}  // namespace quelmar::session
