#pragma once

#include <functional>
#include <string_view>

#include "agps/EpoStatusText.h"
#include "agps/UpdateDisplay.h"
#include "decode/ReplyDecoder.h"
#include "ui/Ui.h"

namespace quelmar::view {

// The assisted-GPS group: its status text and its Update button.
class EpoView : public agps::UpdateDisplay {
 public:
  // `zoneHours`: the standard-time offset east of UTC, taken once at start.
  // `queueFailure`: the error box that does not wait.
  EpoView(ui::Ui& ui, agps::LocalClock clock, float zoneHours,
          std::function<void(const Failure&)> queueFailure)
      : ui_(ui),
        clock_(std::move(clock)),
        zoneHours_(zoneHours),
        queueFailure_(std::move(queueFailure)) {}

  void ShowDownloading() override;
  void ShowDownloadFailed() override;
  void ClearStatus() override;
  void ShowProgress(int percent) override;
  void ShowUpdateResult(bool success) override;
  void ShowUpdateEnd(bool success, std::string_view message) override;
  void ShowErased() override;
  void ShowFailure(const Failure& failure) override { queueFailure_(failure); }
  // The receiver's EPO status reply, read against the computer's clock now.
  void ShowEpoStatus(const decode::EpoStatus& status);

 private:
  ui::Ui& ui_;
  agps::LocalClock clock_;
  float zoneHours_;
  std::function<void(const Failure&)> queueFailure_;
};

}  // namespace quelmar::view
