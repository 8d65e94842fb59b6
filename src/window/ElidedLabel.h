#pragma once

#include <QLabel>

namespace quelmar::window {

// A one-line label for a text of any length: what does not fit ends in "…", and the whole text
// is its tooltip then.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  // The text as the label draws it.
  QString ShownText() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quelmar::window
