#include "window/SignalBars.h"

#include <QEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "window/PaintBands.h"

namespace quelmar::window {
namespace {

constexpr double kTop = 100;  // the fixed scale runs from 0 to kTop
constexpr double kLabelColumn = 20;
constexpr double kDepth = 4;  // how far the top and side faces recede
constexpr double kRightMargin = 6;
constexpr double kGap = 2;          // between neighbouring texts
constexpr double kPad = 1;          // around a value on its plate
constexpr int kSmallestPixels = 8;  // below this a label is hard to read
constexpr int kLargestUpright = 9;  // upright labels no larger, so that two tiers stay short
constexpr int kLargestValue = 10;

const QColor kLeftGrey(88, 88, 88);
const QColor kRightGrey(208, 208, 208);
// Under the texts: white on it has a contrast of 7:1 even on the light end of the gradient.
const QColor kPlate(0, 0, 0, 150);

// White text with a dark shadow, so it reads on both ends of the gradient and on the bars.
void ShadowedText(QPainter& painter, const QRectF& box, int flags, const QString& text) {
  painter.setPen(QColor(0, 0, 0, 150));
  painter.drawText(box.translated(1, 1), flags, text);
  painter.setPen(Qt::white);
  painter.drawText(box, flags, text);
}

}  // namespace

SignalBars::SignalBars(QWidget* parent) : QWidget(parent) {
  // Every repaint covers the whole chart with its background.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// `text` in white, its glyphs centred in `box`; upright reads from bottom to top.
void SignalBars::CentredText(QPainter& painter, const QRectF& box, bool upright,
                             const QString& text) const {
  const Measured& size = Measure(painter.font(), text);
  painter.save();
  painter.translate(box.center());
  if (upright) painter.rotate(-90);
  painter.setPen(Qt::white);
  painter.drawText(QPointF(-size.advance / 2, -size.glyphs.center().y()), text);
  painter.restore();
}

const SignalBars::Measured& SignalBars::Measure(const QFont& font, const QString& text) const {
  const auto key = std::make_pair(font.pixelSize(), text);
  if (const auto known = measured_.find(key); known != measured_.end()) return known->second;
  if (measured_.size() >= kMostMeasured) measured_.clear();
  const QFontMetricsF metrics(font);
  return measured_[key] = {metrics.horizontalAdvance(text), metrics.tightBoundingRect(text)};
}

void SignalBars::Clear() {
  bars_.Clear();
  texts_.reset();
}

void SignalBars::AddBar(double value, const QString& label, const QColor& colour) {
  bars_.Add({value, label, colour});
  texts_.reset();
}

const SignalBars::TextLayout& SignalBars::Texts() const {
  if (!texts_) texts_ = FitTexts();
  return *texts_;
}

double SignalBars::Slot() const {
  const double width = this->width() - kLabelColumn - 2 - kRightMargin;
  return width / static_cast<double>(std::max<std::size_t>(Bars().size(), 1));
}

QRectF SignalBars::Plot() const {
  const TextLayout& texts = Texts();
  return QRectF(kLabelColumn + 2, texts.topMargin, width() - kLabelColumn - 2 - kRightMargin,
                height() - texts.topMargin - texts.strip);
}

QRectF SignalBars::FrontOf(std::size_t index) const {
  const QRectF plot = Plot();
  const double slot = Slot();
  const double barWidth = std::min(slot * 0.62, 22.0);
  const double height = std::clamp(Bars()[index].value, 0.0, kTop) / kTop * plot.height();
  const double left =
      plot.left() + static_cast<double>(index) * slot + (slot - barWidth - kDepth) / 2;
  return QRectF(left, plot.bottom() - height, barWidth, height);
}

// Under the bar's front face: one row, or the upper tier for even bars and the lower for odd.
QRectF SignalBars::LabelOf(std::size_t index) const {
  const TextRun& label = Texts().label;
  const QRectF plot = Plot();
  const QSizeF size = label.Size();
  const double tier = label.staggered && index % 2 == 1 ? size.height() + kGap : 0;
  const double centre = FrontOf(index).center().x();
  return QRectF(centre - size.width() / 2, plot.bottom() + 1 + kGap + tier, size.width(),
                size.height());
}

std::optional<QRectF> SignalBars::ValueOf(std::size_t index) const {
  const TextRun& value = Texts().value;
  if (!value.shown) return std::nullopt;
  const QSizeF size = value.Size() + QSizeF(2 * kPad, 2 * kPad);
  const QRectF front = FrontOf(index);
  return QRectF(front.center().x() + kDepth / 2 - size.width() / 2,
                front.top() - kDepth - 1 - size.height(), size.width(), size.height());
}

// Side by side in the widget's font when they fit, else upright: in one row when that fits,
// else on two tiers, in the largest size that fits from kLargestUpright down.
SignalBars::TextRun SignalBars::FitLabels(double slot) const {
  auto measure = [&](TextRun run) {
    for (const Bar& bar : Bars()) {
      const Measured& size = Measure(run.font, bar.label);
      run.along = std::max(run.along, size.advance);
      run.across = std::max(run.across, size.glyphs.height());
    }
    return run;
  };
  TextRun run = measure({font()});
  if (run.along + kGap <= slot) return run;
  const int largest = std::min(QFontInfo(font()).pixelSize(), kLargestUpright);
  for (double room : {slot, 2 * slot}) {
    for (int pixels = largest; pixels >= kSmallestPixels; --pixels) {
      QFont smaller = font();
      smaller.setPixelSize(pixels);
      run = measure({smaller, true, room > slot});
      if (run.across + kGap <= room) return run;
    }
  }
  return run;  // two tiers at the smallest size: the most room there is
}

// Side by side when they fit, else upright in one row; else left to the accessible description.
SignalBars::TextRun SignalBars::FitValues(double slot) const {
  const int largest = std::min(QFontInfo(font()).pixelSize(), kLargestValue);
  for (bool upright : {false, true}) {
    for (int pixels = largest; pixels >= kSmallestPixels; --pixels) {
      TextRun run{font(), upright};
      run.font.setPixelSize(pixels);
      for (const Bar& bar : Bars()) {
        const Measured& size = Measure(run.font, QString::number(bar.value));
        run.along = std::max(run.along, size.advance);
        run.across = std::max(run.across, size.glyphs.height());
      }
      if (run.Size().width() + 2 * kPad + kGap / 2 <= slot) return run;
    }
  }
  TextRun none{font()};
  none.shown = false;
  return none;
}

SignalBars::TextLayout SignalBars::FitTexts() const {
  const double slot = Slot();
  TextLayout layout{FitLabels(slot), FitValues(slot), 0, 0};
  const double tiers = layout.label.staggered ? 2 : 1;
  layout.strip = std::max(15.0, tiers * (layout.label.Size().height() + kGap) + kGap + 1);
  const double value = layout.value.shown ? layout.value.Size().height() + 2 * kPad : 0;
  layout.topMargin = std::max(16.0, value + kDepth + 2);
  return layout;
}

void SignalBars::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The tall fills in bands; the texts, each a few rows high, once.
  PaintInBands(painter, rect(), [&] {
    painter.drawPixmap(0, 0, Background());
    for (std::size_t i = 0; i < Bars().size(); ++i) PaintBar(painter, FrontOf(i), Bars()[i]);
  });
  const TextLayout& texts = Texts();
  painter.setFont(texts.value.font);
  for (std::size_t i = 0; i < Bars().size(); ++i) {
    const auto box = ValueOf(i);
    if (!box) break;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPlate);
    painter.drawRoundedRect(*box, 2, 2);
    CentredText(painter, *box, texts.value.upright, QString::number(Bars()[i].value));
  }
  painter.setFont(texts.label.font);
  for (std::size_t i = 0; i < Bars().size(); ++i)
    CentredText(painter, LabelOf(i), texts.label.upright, Bars()[i].label);
}

void SignalBars::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    background_ = QPixmap();  // the scale's numbers
    texts_.reset();
    measured_.clear();
  }
  QWidget::changeEvent(event);
}

void SignalBars::resizeEvent(QResizeEvent* event) {
  texts_.reset();
  QWidget::resizeEvent(event);
}

// Drawn at the screen's resolution, so it is copied as it is.
const QPixmap& SignalBars::Background() {
  const qreal ratio = devicePixelRatioF();
  const QRectF plot = Plot();
  if (background_.deviceIndependentSize() == QSizeF(size()) &&
      background_.devicePixelRatio() == ratio && backgroundPlot_ == plot) {
    return background_;
  }
  background_ = QPixmap(size() * ratio);
  background_.setDevicePixelRatio(ratio);
  backgroundPlot_ = plot;
  QPainter painter(&background_);
  QLinearGradient gradient(0, 0, width(), 0);
  gradient.setColorAt(0, kLeftGrey);
  gradient.setColorAt(1, kRightGrey);
  PaintInBands(painter, rect(), [&] {
    painter.fillRect(rect(), gradient);
    // The labels' strip, on the plate's shade.
    painter.fillRect(QRectF(plot.left(), plot.bottom() + 1, plot.width(), height() - plot.bottom()),
                     kPlate);
    PaintAxis(painter, plot);
  });
  return background_;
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
