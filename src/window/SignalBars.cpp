#include "window/SignalBars.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

namespace quelmar::window {
namespace {

constexpr double kTop = 100;  // the fixed scale runs from 0 to kTop
constexpr double kLabelColumn = 20;
constexpr double kDepth = 4;       // how far the top and side faces recede
constexpr double kTopMargin = 16;  // room for the value over a full bar
constexpr double kBottomMargin = 15;
constexpr double kRightMargin = 6;
constexpr int kCrowdedPixels = 7;  // the texts' size when the labels do not fit under their bars

const QColor kLeftGrey(88, 88, 88);
const QColor kRightGrey(208, 208, 208);

// White text with a dark shadow, so it reads on both ends of the gradient and on the bars.
void ShadowedText(QPainter& painter, const QRectF& box, int flags, const QString& text) {
  painter.setPen(QColor(0, 0, 0, 150));
  painter.drawText(box.translated(1, 1), flags, text);
  painter.setPen(Qt::white);
  painter.drawText(box, flags, text);
}

}  // namespace

SignalBars::SignalBars(QWidget* parent) : QWidget(parent) {}

void SignalBars::Clear() {
  bars_.clear();
  update();
}

void SignalBars::AddBar(double value, const QString& label, const QColor& colour) {
  bars_.push_back({value, label, colour});
  update();
}

QRectF SignalBars::Plot() const {
  return QRectF(kLabelColumn + 2, kTopMargin, width() - kLabelColumn - 2 - kRightMargin,
                height() - kTopMargin - kBottomMargin);
}

QRectF SignalBars::FrontOf(std::size_t index) const {
  const QRectF plot = Plot();
  const double slot = plot.width() / static_cast<double>(bars_.size());
  const double barWidth = std::min(slot * 0.62, 22.0);
  const double height = std::clamp(bars_[index].value, 0.0, kTop) / kTop * plot.height();
  const double left =
      plot.left() + static_cast<double>(index) * slot + (slot - barWidth - kDepth) / 2;
  return QRectF(left, plot.bottom() - height, barWidth, height);
}

SignalBars::TextLayout SignalBars::FitTexts() const {
  TextLayout layout{font(), false};
  if (bars_.empty()) return layout;
  const double slot = Plot().width() / static_cast<double>(bars_.size());
  auto fits = [&](const QFont& font, double room) {
    const QFontMetricsF metrics(font);
    return std::ranges::all_of(
        bars_, [&](const Bar& bar) { return metrics.horizontalAdvance(bar.label) <= room; });
  };
  if (fits(layout.font, slot)) return layout;
  // Cap height about 5 pixels: two rows of letters and digits share the label strip.
  layout.font.setPixelSize(kCrowdedPixels);
  layout.staggered = true;
  return layout;
}

void SignalBars::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient background(0, 0, width(), 0);
  background.setColorAt(0, kLeftGrey);
  background.setColorAt(1, kRightGrey);
  painter.fillRect(rect(), background);
  const QRectF plot = Plot();
  PaintAxis(painter, plot);

  painter.setRenderHint(QPainter::Antialiasing);
  const TextLayout texts = FitTexts();
  painter.setFont(texts.font);
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const Bar& bar = bars_[i];
    const QRectF front = FrontOf(i);
    PaintBar(painter, front, bar);
    // Crowded: every other bar's value a row higher and its label a row lower, so that
    // neighbours never share a row.
    const double valueTop = texts.staggered && i % 2 == 1
                                ? std::max(0.0, front.top() - kDepth - 13 - kCrowdedPixels - 1)
                                : front.top() - kDepth - 13;
    ShadowedText(painter, QRectF(front.left() - 6, valueTop, front.width() + 12 + kDepth, 12),
                 Qt::AlignHCenter | Qt::AlignBottom, QString::number(bar.value));
    const QRectF strip(front.left() - 6, plot.bottom() + 1, front.width() + 12, kBottomMargin - 1);
    ShadowedText(painter, texts.staggered ? LabelRow(strip, i % 2) : strip,
                 Qt::AlignHCenter | Qt::AlignVCenter, bar.label);
  }
}

QRectF SignalBars::LabelRow(const QRectF& strip, std::size_t row) {
  const double height = strip.height() / 2;
  return QRectF(strip.left() - 4, strip.top() - 1 + static_cast<double>(row) * height,
                strip.width() + 8, height);
}

void SignalBars::PaintAxis(QPainter& painter, const QRectF& plot) const {
  painter.save();
  // A point smaller, so that "100" fits the label column.
  QFont numbers = font();
  numbers.setPointSizeF(numbers.pointSizeF() - 1);
  painter.setFont(numbers);
  const QColor line(255, 255, 255, 110);
  for (int value = 0; value <= kTop; value += 20) {
    const double y = plot.bottom() - value / kTop * plot.height();
    painter.setPen(QPen(QColor(255, 255, 255, value == 0 ? 150 : 45), 1));
    painter.drawLine(QPointF(plot.left(), y + 0.5), QPointF(plot.right(), y + 0.5));
    painter.setPen(line);
    painter.drawLine(QPointF(kLabelColumn - 1, y + 0.5), QPointF(plot.left(), y + 0.5));
    ShadowedText(painter, QRectF(0, y - 7, kLabelColumn - 1, 14), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(value));
  }
  painter.setPen(line);
  painter.drawLine(QPointF(plot.left() + 0.5, plot.top()),
                   QPointF(plot.left() + 0.5, plot.bottom()));
  painter.restore();
}

void SignalBars::PaintBar(QPainter& painter, const QRectF& front, const Bar& bar) const {
  const QPointF back(kDepth, -kDepth);
  const QPolygonF top(
      {front.topLeft(), front.topLeft() + back, front.topRight() + back, front.topRight()});
  const QPolygonF side(
      {front.topRight(), front.topRight() + back, front.bottomRight() + back, front.bottomRight()});
  painter.setPen(Qt::NoPen);
  painter.setBrush(bar.colour.darker(150));
  painter.drawPolygon(side);
  painter.setBrush(bar.colour.lighter(135));
  painter.drawPolygon(top);
  painter.setBrush(bar.colour);
  painter.drawRect(front);
}

}  // namespace quelmar::window
