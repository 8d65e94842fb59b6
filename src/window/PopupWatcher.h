#pragma once

#include <QObject>

class QComboBox;

namespace quelmar::window {

// Reports that a combo box's list is about to be seen (QComboBox has no signal for it).
class PopupWatcher : public QObject {
  Q_OBJECT

 public:
  explicit PopupWatcher(QComboBox& combo);

  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void aboutToShow();
};

}  // namespace quelmar::window
