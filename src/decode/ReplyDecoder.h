#pragma once

#include <functional>

#include "decode/FieldTable.h"
#include "ui/Ui.h"

namespace quelmar::decode {

// The receiver's PMTK replies: acknowledgements pop up, and the reported output rates, fix
// interval, DGPS mode and firmware release go back into the Setup view's controls, from which
// the commands and the bandwidth estimate read.
class ReplyDecoder {
 public:
  using EpoStatusDisplay = std::function<void(const FieldTable&)>;

  explicit ReplyDecoder(ui::Ui& ui) : ui_(ui) {}

  // Receives every PMTK707 reply (the receiver's EPO data status).
  void SetShowEpoStatus(EpoStatusDisplay show) { ShowEpoStatus_ = std::move(show); }

  void DecodeReply(const FieldTable& f);

 private:
  void Acknowledgement(const FieldTable& f);
  void FixControl(const FieldTable& f);
  void DgpsMode(const FieldTable& f);
  void NmeaOutput(const FieldTable& f);
  void FirmwareRelease(const FieldTable& f);

  ui::Ui& ui_;
  EpoStatusDisplay ShowEpoStatus_;
};

}  // namespace quelmar::decode
