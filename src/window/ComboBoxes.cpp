#include "window/ComboBoxes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>

namespace quelmar::window {

void KeepTypedText(QComboBox& box) {
  // Without a completer the box matches the typed text to its entries case-sensitively.
  box.setCompleter(nullptr);
}

void FitListToEntries(QComboBox& box) {
  QAbstractItemView& list = *box.view();
  list.window()->ensurePolished();
  list.ensurePolished();
  int width = list.sizeHintForColumn(0) + 2 * list.frameWidth();
  if (box.count() > box.maxVisibleItems()) width += list.verticalScrollBar()->sizeHint().width();
  list.setMinimumWidth(width);
  QWidget& popup = *list.window();
  if (&popup != box.window() && popup.width() < popup.minimumSizeHint().width())
    popup.resize(popup.minimumSizeHint().width(), popup.height());
}

}  // namespace quelmar::window
