#include "view/SentenceView.h"

namespace quelmar::view {

void SentenceView::Show(std::string_view sentence, const decode::Changes& changes,
                        const decode::ReceiverState& state, bool logging) {
  // Most sentences change nothing beyond the texts: no call for them.
  if (changes.sbas || changes.channelsOutput || changes.reply) ShowChanges(changes, state);
  RefreshDisplay(sentence, changes, state, logging);
}

void SentenceView::ShowChanges(const decode::Changes& changes, const decode::ReceiverState& state) {
  if (changes.sbas) status_.ShowSbas(state.texts.sbas);
  if (changes.channelsOutput) status_.ShowChannelsOutput();
  if (changes.reply) replies_.Show(*changes.reply);
}

void SentenceView::RefreshDisplay(std::string_view sentence, const decode::Changes& changes,
                                  const decode::ReceiverState& state, bool logging) {
  status_.Echo(sentence);
  link_.ShowLogState(logging);
  status_.ShowTexts(state.texts);
  if (changes.sky) sky_.Changed(state.sky, state.used);
}

}  // namespace quelmar::view
