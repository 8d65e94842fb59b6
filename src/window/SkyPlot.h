#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace quelmar::window {

// The sky plot (the sky chart and its bubble series): bubbles over a background picture of the
// sky grid. The axes span exactly the range of the bubbles' centres, so the fixed anchor bubbles
// at +-150 decide the scale and the horizon (radius 100) lands on the picture's outer ring.
// A bubble's radius is in axis units; its label is drawn in white at its centre.
class SkyPlot : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QPixmap background READ background WRITE setBackground)

 public:
  struct Bubble {
    double x, y, radius;
    QString label;
    QColor colour;
  };
  // What a bubble added without a colour is drawn in: the anchors, which sit in the corners and
  // should barely show.
  static inline const QColor kDefaultColour{150, 160, 174};

  explicit SkyPlot(QWidget* parent = nullptr);

  const QPixmap& background() const { return background_; }
  void setBackground(const QPixmap& background);

  void Clear();
  void AddBubble(double x, double y, double radius, const QString& label,
                 std::optional<QColor> colour);
  const std::vector<Bubble>& Bubbles() const { return bubbles_; }

  // Where a bubble is drawn, in pixels, on the scale of the bubbles there are now.
  struct Placement {
    QPointF centre;
    double radius;
  };
  Placement Place(const Bubble& bubble) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap background_;
  std::vector<Bubble> bubbles_;
};

}  // namespace quelmar::window
