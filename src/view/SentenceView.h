#pragma once

#include <string_view>

#include "decode/Dispatcher.h"
#include "decode/ReceiverState.h"
#include "view/LinkView.h"
#include "view/ReplyView.h"
#include "view/SkyView.h"
#include "view/StatusView.h"

namespace quelmar::view {

// The window's refresh after every sentence that passed the checksum test (the session has
// logged it already), in its order: first what the sentence's decoder changed, then the echo,
// the log buttons, the eight texts and, after the last message of a GSV cycle, the sky plot and
// the signal bars (before the next paint).
class SentenceView {
 public:
  SentenceView(ui::Ui& ui, StatusView& status, ReplyView& replies, LinkView& link)
      : ui_(ui), status_(status), replies_(replies), link_(link) {}

  // `logging`: whether the NMEA log is open.
  void Show(std::string_view sentence, const decode::Changes& changes,
            const decode::ReceiverState& state, bool logging);

 private:
  void ShowChanges(const decode::Changes& changes, const decode::ReceiverState& state);
  void RefreshDisplay(std::string_view sentence, const decode::Changes& changes,
                      const decode::ReceiverState& state, bool logging);

  ui::Ui& ui_;
  StatusView& status_;
  ReplyView& replies_;
  LinkView& link_;
  SkyView sky_{ui_};
};

}  // namespace quelmar::view
