#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

#include "window/ChartSeries.h"

namespace quelmar::window {

// The signal bars (the signal chart and its bar series): one bar per satellite on a fixed 0 to 100
// scale, in the given colour and a modest three-dimensional look, its value above it and its
// label below, over a grey gradient that lightens from left to right. Labels too wide for their
// bars get a smaller font and two alternating rows. The gradient and the scale are drawn once,
// into a picture that every repaint starts from.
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
  // The labels' font, and whether they alternate between two rows because they do not fit
  // side by side in it.
  struct TextLayout {
    QFont font;
    bool staggered;
  };
  TextLayout FitTexts() const;
  static QRectF LabelRow(const QRectF& strip, std::size_t row);
  QRectF Plot() const;
  void PaintAxis(QPainter& painter, const QRectF& plot) const;
  void PaintBar(QPainter& painter, const QRectF& front, const Bar& bar) const;

  ChartSeries<Bar> bars_{*this};
  QPixmap background_;
};

}  // namespace quelmar::window
