#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

#include "window/ChartSeries.h"

namespace quelmar::window {

// The signal bars (Chart2 with its bar series Series2): one bar per satellite on a fixed 0 to 100
// scale, in the given colour and a modest three-dimensional look, its value above it and its
// label below, over a grey gradient that lightens from left to right. The gradient and the
// scale are drawn once, into a picture that every repaint starts from.
class SignalBars : public QWidget {
  Q_OBJECT

 public:
  struct Bar {
    double value;
    QString label;
    QColor colour;
    friend bool operator==(const Bar&, const Bar&) = default;
  };

  explicit SignalBars(QWidget* parent = nullptr);

  void Clear();
  void AddBar(double value, const QString& label, const QColor& colour);
  const std::vector<Bar>& Bars() const { return bars_.Points(); }

  // The front face of the bar at `index`, in pixels.
  QRectF FrontOf(std::size_t index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  const QPixmap& Background();
  QRectF Plot() const;
  void PaintAxis(QPainter& painter, const QRectF& plot) const;
  void PaintBar(QPainter& painter, const QRectF& front, const Bar& bar) const;

  ChartSeries<Bar> bars_{*this};
  QPixmap background_;
};

}  // namespace quelmar::window
