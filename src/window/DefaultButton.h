#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace quelmar::window {

// Enter pressed on a control of the window clicks its default button, as in a dialog, unless the
// focus is on a push button (which takes Enter itself) or the memo (a new line). The default
// button must be enabled and seen. Installed on the application, since key events go to the
// focused control.
class DefaultButton : public QObject {
  Q_OBJECT

 public:
  DefaultButton(QWidget& window, QPushButton& button);
  ~DefaultButton() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool TakesEnterItself(const QWidget& focus) const;

  QWidget& window_;
  QPushButton& button_;
};

}  // namespace quelmar::window
