#include "view/EpoView.h"

#include <string>

#include "protocol/Upload.h"

namespace quelmar::view {

using ui::Control;

void EpoView::ShowDownloading() {
  ui_.SetEnabled(Control::UpdateEpoButton, false);
  ui_.SetText(Control::EpoStatusLabel, "Downloading EPO File...\r\n");
}

void EpoView::ShowDownloadFailed() {
  ClearStatus();
  ui_.SetEnabled(Control::UpdateEpoButton, true);
}

void EpoView::ClearStatus() {
  ui_.SetText(Control::EpoStatusLabel, "");
}

void EpoView::ShowProgress(int percent) {
  ui_.SetText(Control::EpoStatusLabel,
              "Updating now... " + std::to_string(percent) +
                  " %\nDO NOT remove the mini USB cable (connection) \nwhen updating EPO data");
}

void EpoView::ShowUpdateResult(bool success) {
  ui_.SetText(Control::EpoStatusLabel,
              success ? protocol::kUpdateSucceeded : protocol::kUpdateFailed);
}

void EpoView::ShowUpdateEnd(bool success, std::string_view message) {
  ui_.ShowMessage({std::string(message), "AGPS Message", ui::Icon::None, ui::Buttons::Ok, ""});
  ShowUpdateResult(success);
  ui_.SetEnabled(Control::UpdateEpoButton, true);
}

void EpoView::ShowErased() {
  ui_.SetText(Control::EpoStatusLabel, "Cleaned EPO Data ");
}

void EpoView::ShowEpoStatus(const decode::EpoStatus& status) {
  ui_.SetText(Control::EpoStatusLabel, agps::EpoStatusText(status, clock_(), zoneHours_));
}

}  // namespace quelmar::view
