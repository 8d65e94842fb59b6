#include "window/SkyPlot.h"

#include <QPainter>
#include <algorithm>

#include "window/PaintBands.h"

namespace quelmar::window {
namespace {

struct Range {
  double low, high;
  double Span() const { return high - low; }
};

// The span of the values; a single value gets a unit span around it so nothing divides by zero.
template <class Value>
Range SpanOf(const std::vector<SkyPlot::Bubble>& bubbles, Value value) {
  const auto [low, high] =
      std::minmax_element(bubbles.begin(), bubbles.end(),
                          [&](const auto& a, const auto& b) { return value(a) < value(b); });
  Range range{value(*low), value(*high)};
  if (range.Span() <= 0) range = {range.low - 1, range.high + 1};
  return range;
}

void DrawLabel(QPainter& painter, const QRectF& box, const QString& label) {
  painter.setPen(QColor(0, 0, 0, 160));
  painter.drawText(box.translated(1, 1), Qt::AlignCenter, label);
  painter.setPen(Qt::white);
  painter.drawText(box, Qt::AlignCenter, label);
}

}  // namespace

SkyPlot::SkyPlot(QWidget* parent) : QWidget(parent) {}

void SkyPlot::setBackground(const QPixmap& background) {
  background_ = background;
  update();
}

void SkyPlot::Clear() {
  bubbles_.Clear();
}

void SkyPlot::AddBubble(double x, double y, double radius, const QString& label,
                        std::optional<QColor> colour) {
  bubbles_.Add({x, y, radius, label, colour.value_or(kDefaultColour)});
}

SkyPlot::Placement SkyPlot::Place(const Bubble& bubble) const {
  const Range xs = SpanOf(Bubbles(), [](const Bubble& b) { return b.x; });
  const Range ys = SpanOf(Bubbles(), [](const Bubble& b) { return b.y; });
  const double xScale = width() / xs.Span();
  const double yScale = height() / ys.Span();
  return {QPointF((bubble.x - xs.low) * xScale, (ys.high - bubble.y) * yScale),
          bubble.radius * xScale};
}

void SkyPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!background_.isNull()) {
    PaintInBands(painter, rect(), [&] { painter.drawPixmap(0, 0, background_); });
  }
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = this->font();
  font.setBold(true);
  painter.setFont(font);
  for (const Bubble& bubble : Bubbles()) {
    const auto [centre, radius] = Place(bubble);
    painter.setPen(QPen(bubble.colour.darker(160), 1));
    painter.setBrush(bubble.colour);
    painter.drawEllipse(centre, radius, radius);
    if (!bubble.label.isEmpty()) {
      DrawLabel(painter, QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)),
                bubble.label);
    }
  }
}

}  // namespace quelmar::window
