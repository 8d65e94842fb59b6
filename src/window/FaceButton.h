#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace quelmar::window {

// A flat, transparent button that shows only its face picture, drawn from its top-left corner
// and clipped to the button, with a ring while it has the keyboard focus, and reports the mouse:
// enter, leave, move, press and release with the button, and click (QAbstractButton::clicked: left
// button pressed and released over it). A release is reported before the click it completes.
class FaceButton : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(QPixmap face READ face WRITE setFace)

 public:
  explicit FaceButton(QWidget* parent = nullptr);

  const QPixmap& face() const { return face_; }
  void setFace(const QPixmap& face);

  QSize sizeHint() const override;

 signals:
  void mouseEntered();
  void mouseLeft();
  void mouseMoved();
  void mousePressed(Qt::MouseButton button);
  void mouseReleased(Qt::MouseButton button, bool overButton);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap face_;
};

}  // namespace quelmar::window
