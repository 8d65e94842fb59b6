#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "window/ChartSeries.h"

namespace quelmar::window {

// The signal bars (the signal chart and its bar series): one bar per satellite on a fixed 0 to 100
// scale, in the given colour and a modest three-dimensional look, its value above it and its
// label below, over a grey gradient that lightens from left to right. Labels too wide for their
// bars are turned upright, on two alternating tiers when one is too narrow; values that cannot
// stand apart are left out of the picture (the chart's accessible description has them). The
// texts are white on a dark plate, legible on both ends of the gradient. The gradient and the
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
  // Where the texts of the bar at `index` are drawn, in pixels: its label, and its value on its
  // plate (nothing when the values do not fit); and the font they are drawn in.
  QRectF LabelOf(std::size_t index) const;
  std::optional<QRectF> ValueOf(std::size_t index) const;
  QFont LabelFont() const { return Texts().label.font; }
  QFont ValueFont() const { return Texts().value.font; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // One kind of text of every bar: its font, whether it reads upwards, whether neighbours
  // alternate between two tiers, and the room the longest and the tallest take.
  struct TextRun {
    QFont font;
    bool upright = false;
    bool staggered = false;
    bool shown = true;
    double along = 0;   // the longest text's advance
    double across = 0;  // the tallest glyphs' height
    QSizeF Size() const { return upright ? QSizeF(across, along) : QSizeF(along, across); }
  };
  struct TextLayout {
    TextRun label, value;
    double strip;      // the label strip's height, under the plot
    double topMargin;  // room for the value over a full bar
  };
  // A text's advance and its glyphs' tight box in `font`, the widget's or one of its sizes.
  struct Measured {
    double advance;
    QRectF glyphs;
  };
  const Measured& Measure(const QFont& font, const QString& text) const;
  const TextLayout& Texts() const;
  TextLayout FitTexts() const;
  TextRun FitLabels(double slot) const;
  TextRun FitValues(double slot) const;
  double Slot() const;
  QRectF Plot() const;
  void Changed();
  const QPixmap& Background();
  void PaintAxis(QPainter& painter, const QRectF& plot) const;
  void PaintBar(QPainter& painter, const QRectF& front, const Bar& bar) const;
  void CentredText(QPainter& painter, const QRectF& box, bool upright, const QString& text) const;

  ChartSeries<Bar> bars_{*this};
  mutable std::optional<TextLayout> texts_;  // of the bars, size and font now
  // By pixel size (-1: the widget's font) and text. The labels and values are few and come back
  // with every cycle, and shaping them for each fit and paint was most of the chart's time.
  // Labels and values a receiver can vary without end ("05", "005"...): past kMostMeasured the
  // measures start again.
  static constexpr std::size_t kMostMeasured = 1024;
  mutable std::map<std::pair<int, QString>, Measured> measured_;
  QPixmap background_;
  QRectF backgroundPlot_;
};

}  // namespace quelmar::window
