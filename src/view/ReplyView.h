#pragma once

#include "decode/ReplyDecoder.h"
#include "ui/Ui.h"
#include "view/EpoView.h"

namespace quelmar::view {

// What the receiver's replies report, shown where the commands and the estimate read it: an
// acknowledgement in a box, the output rates, fix rate and DGPS mode in the Setup view's boxes,
// the outputs on the Status view's indicators, the firmware release under "Version:", and the
// EPO status through the assisted-GPS group.
class ReplyView {
 public:
  ReplyView(ui::Ui& ui, EpoView& epo) : ui_(ui), epo_(epo) {}

  void Show(const decode::Reply& reply);

 private:
  void Show(const decode::Acknowledgement& acknowledgement);
  void Show(const decode::FixRate& fixRate);
  void Show(const decode::DgpsMode& mode);
  void Show(const decode::OutputRates& outputs);
  void Show(const decode::FirmwareRelease& release);
  void Show(const decode::EpoStatus& status);

  ui::Ui& ui_;
  EpoView& epo_;
};

}  // namespace quelmar::view
