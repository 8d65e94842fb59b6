#pragma once

#include "agps/UpdateDisplay.h"
#include "command/Sequences.h"
#include "link/PortWriter.h"
#include "ui/Ui.h"

namespace quelmar::session {

// The buttons that configure the receiver and query it: restarts, factory-default output, output
// rates, fix rate, DGPS mode, the queries, and the EPO status query and erase. Each reads its
// boxes, asks where it must, and writes its sentences at once; the receiver's answers come back
// through the ordinary receive path. Enabled only while the link is on.
class ConfigButtons {
 public:
  ConfigButtons(ui::Ui& ui, link::PortWriter& port, agps::UpdateDisplay& epo)
      : ui_(ui), port_(port), epo_(epo) {}

  void Send(const command::Sequence& sequence) { command::Send(port_, sequence); }
  void Send(protocol::Stored sentence) { Send(command::Just(sentence)); }
  // PMTK314 from the rate boxes, then the query that reads them back.
  void ConfirmOutputRates();
  // PMTK300 from the fix-rate box; leaving 5 Hz while the link is on asks first.
  void SetFixRate();
  // PMTK301 and PMTK313 from the DGPS choice, with the query of the mode between them.
  void SetDgpsMode();
  // Asks first; erases the receiver's EPO data only on Yes.
  void EraseEpo();

 private:
  ui::Ui& ui_;
  link::PortWriter& port_;
  agps::UpdateDisplay& epo_;
};

}  // namespace quelmar::session
