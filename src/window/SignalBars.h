#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace quelmar::window {

// The signal bars (the signal chart and its bar series): one bar per satellite on a fixed 0 to 100
// scale, in the given colour and a modest three-dimensional look, its value above it and its
// label below, over a grey gradient that lightens from left to right. Labels too wide for their
// bars get a smaller font and two alternating rows.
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

  std::vector<Bar> bars_;
};

}  // namespace quelmar::window
