#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace quelmar::window {

// The signal bars (the signal chart and its bar series): one bar per satellite on a fixed 0 to 100
// scale, in the given colour and a modest three-dimensional look, its value above it and its
// label below, over a grey gradient that lightens from left to right.
class SignalBars : public QWidget {
  Q_OBJECT

 public:
  struct Bar {
    double value;
    QString label;
    QColor colour;
  };

  explicit SignalBars(QWidget* parent = nullptr);

  void Clear();
  void AddBar(double value, const QString& label, const QColor& colour);
  const std::vector<Bar>& Bars() const { return bars_; }

  // The front face of the bar at `index`, in pixels.
  QRectF FrontOf(std::size_t index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF Plot() const;
  void PaintAxis(QPainter& painter, const QRectF& plot) const;
  void PaintBar(QPainter& painter, const QRectF& front, const Bar& bar) const;

  std::vector<Bar> bars_;
};

}  // namespace quelmar::window
