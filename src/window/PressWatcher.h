#pragma once

#include <QObject>

class QWidget;

namespace quelmar::window {

// Reports the mouse buttons pressed on a widget that has no press signal of its own (the title
// bar's drag area, a picture).
class PressWatcher : public QObject {
  Q_OBJECT

 public:
  explicit PressWatcher(QWidget& watched);

  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void pressed(Qt::MouseButton button);
};

}  // namespace quelmar::window
