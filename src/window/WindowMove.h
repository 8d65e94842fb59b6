#pragma once

#include <QObject>

class QWidget;

namespace quelmar::window {

// The move of the borderless window by its drag area, carried out by the window system. A left
// press arms it; the pointer's first motion with the button still held begins it, and a release
// before that disarms it. A move begun at the press itself would outlive a release that comes
// at once (a touchpad tap): the window manager takes the pointer after the button is already
// up and then drags the window until the next click.
class WindowMove : public QObject {
 public:
  explicit WindowMove(QWidget& dragArea);

  void Arm() { armed_ = true; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& dragArea_;
  bool armed_ = false;
};

}  // namespace quelmar::window
