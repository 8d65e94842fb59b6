#pragma once

#include <chrono>
#include <functional>

#include "link/PortWriter.h"
#include "ui/Ui.h"

namespace quelmar::command {

// The buttons that configure the receiver: restarts, factory-default output, output rates, fix
// rate, DGPS mode and the queries. Each writes its sentences at once; the receiver's answers
// come back through the ordinary receive path. Enabled only while the link is on.
class ConfigCommands {
 public:
  static constexpr std::chrono::milliseconds kPause{5};

  // `restartQueries` sets the query sequence back to its idle tick.
  ConfigCommands(ui::Ui& ui, link::PortWriter& port, std::function<void()> restartQueries);

  void HotRestart();
  void WarmRestart();
  void ColdRestart();
  void RestoreDefaultOutput();
  void QueryOutputRates();
  void ConfirmOutputRates();
  void SetFixRate();
  void QueryFixRate();
  void SetDgpsMode();
  void QueryDgpsMode();
  void QueryFirmware();

 private:
  void Restart(const char* sentence);
  void ResetStatusView();
  void Pause() const;

  ui::Ui& ui_;
  link::PortWriter& port_;
  std::function<void()> restartQueries_;
};

}  // namespace quelmar::command
