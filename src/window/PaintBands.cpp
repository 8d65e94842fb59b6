#include "window/PaintBands.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace quelmar::window {
namespace {

// Fewer than 96 spans even where a row holds three: the two sides of an outline and what lies
// between, or the pieces of a clip with a hole in it.
constexpr int kRowsPerBand = 32;
constexpr int kFar = 1 << 20;  // beyond anything painted outside the area

// The painter painting in bands now, on this thread.
thread_local const QPainter* banding = nullptr;

}  // namespace

void PaintInBands(QPainter& painter, const QRect& area, const std::function<void()>& paint) {
  if (banding == &painter || painter.transform().type() > QTransform::TxTranslate) {
    paint();
    return;
  }
  const QPaintDevice* device = painter.device();
  const qreal ratio = device != nullptr ? device->devicePixelRatio() : 1.0;
  const int band = std::max(1, static_cast<int>(kRowsPerBand / ratio));
  const QPainter* outer = std::exchange(banding, &painter);
  // The first and the last band reach beyond the area, so nothing painted outside it is lost.
  for (int top = area.top(); top <= area.bottom() || top == area.top(); top += band) {
    const int from = top == area.top() ? -kFar : top;
    const int to = top + band > area.bottom() ? kFar : top + band;
    painter.save();
    painter.setClipRect(QRect(-kFar, from, 2 * kFar, to - from), Qt::IntersectClip);
    paint();
    painter.restore();
  }
  banding = outer;
}

}  // namespace quelmar::window
