#pragma once

#include <chrono>

#include "link/PortWriter.h"
#include "ui/Ui.h"

namespace quelmar::command {

// The buttons that configure the receiver: restarts, factory-default output, output rates, fix
// rate, DGPS mode and the queries. Each writes its sentences at once and changes no control;
// the receiver's answers come back through the ordinary receive path. Enabled only while the
// link is on.
class ConfigCommands {
 public:
  static constexpr std::chrono::milliseconds kPause{5};

  ConfigCommands(ui::Ui& ui, link::PortWriter& port);

  void HotRestart();
  void WarmRestart();
  void ColdRestart();
  void RestoreDefaultOutput();
  void QueryOutputRates();
  // PMTK314 from the rate boxes, then the query that reads them back.
  void ConfirmOutputRates();
  // PMTK300 from the fix-rate box; leaving 5 Hz while the link is on asks first.
  void SetFixRate();
  void QueryFixRate();
  // PMTK301 and PMTK313 from the DGPS choice, with the query of the mode between them.
  void SetDgpsMode();
  void QueryDgpsMode();
  void QueryFirmware();

 private:
  void Pause() const;

  ui::Ui& ui_;
  link::PortWriter& port_;
};

}  // namespace quelmar::command
