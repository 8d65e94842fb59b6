#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace quelmar::window {

// Paints the window at most once per frame. Sentences arrive a few milliseconds apart, each in
// its own event, and each changes the memo, some texts and now and then the charts; painting
// after every one of them draws the same scroll bars and lines over and over. Held back to the
// end of the frame, all that changed in it is painted in one pass. A frame begins with the first
// change after a paint, so the first sentence of a fix waits for those that follow it instead of
// being painted alone. A frame is short enough that nobody sees the delay.
class PaintPacer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFrameMilliseconds = 40;

  // Paces the painting of `window`, a top-level widget that outlives the pacer.
  explicit PaintPacer(QWidget& window);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Asks for a paint of the window, at the end of the frame like any other.
  void RequestFrame();

  // Runs `change`, a timer tick's. When no frame was waiting, what it changed is painted at
  // once: a tick changes a text or two that nothing follows, and the frame's end would cost a
  // wake-up of its own just to paint them.
  void PaintAtOnce(const std::function<void()>& change);

 signals:
  // The window paints now: what was held back for the frame goes in first.
  void framePainting();

 private:
  void PaintNow();

  QWidget& window_;
  QTimer frameEnd_;
  bool painting_ = false;
};

}  // namespace quelmar::window
