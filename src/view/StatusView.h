#pragma once

#include <string_view>

#include "decode/ReceiverState.h"
#include "ui/Ui.h"

namespace quelmar::view {

// The Status view's live state: the echo of the sentences, the receiver-state texts, the MCHN
// indicator and the Fix Time counter.
class StatusView {
 public:
  explicit StatusView(ui::Ui& ui) : ui_(ui) {}

  void ClearEcho();
  // Appends the sentence as received, after clearing an echo grown past 50 lines or 5000
  // characters.
  void Echo(std::string_view sentence);
  // The eight texts the edit boxes show after every sentence.
  void ShowTexts(const decode::DisplayTexts& texts);
  void ShowSbas(std::string_view sbas);
  void ShowChannelsOutput();
  void ShowFixTime(std::string_view seconds);

  // After a restart command: the counter, the echo and the texts start over and the output
  // indicators go off, all but MCHN's. The receiver state is left alone, so the next sentence
  // fills the texts from it again.
  void ResetStatusView();

 private:
  ui::Ui& ui_;
};

}  // namespace quelmar::view
