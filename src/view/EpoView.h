#pragma once

#include "agps/EpoStatusQuery.h"
#include "agps/UpdateDisplay.h"
#include "decode/ReplyDecoder.h"
#include "ui/Ui.h"

namespace quelmar::view {

// The assisted-GPS group: its status text and its Update button.
class EpoView : public agps::UpdateDisplay {
 public:
  // `zoneHours`: the standard-time offset east of UTC, taken once at start.
  EpoView(ui::Ui& ui, agps::LocalClock clock, float zoneHours)
      : ui_(ui), clock_(std::move(clock)), zoneHours_(zoneHours) {}

  void ShowDownloading() override;
  void ShowDownloadFailed() override;
  void ClearStatus() override;
  void ShowProgress(int percent) override;
  void ShowUpdateResult(bool success) override;
  void ShowUpdateEnd(bool success) override;
  void ShowErased() override;
  // The receiver's EPO status reply, read against the computer's clock now.
  void ShowEpoStatus(const decode::EpoStatus& status);

 private:
  ui::Ui& ui_;
  agps::LocalClock clock_;
  float zoneHours_;
};

}  // namespace quelmar::view
