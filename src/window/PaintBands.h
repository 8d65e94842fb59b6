#pragma once

#include <QRect>
#include <functional>

class QPainter;

namespace quelmar::window {

// Runs `paint` in horizontal bands of `area`, each clipped to its band. The raster engine shares
// out across its thread pool any fill, line or picture copy that makes 96 spans (row pieces) or
// more, and a line in a translucent colour painted without a clip rectangle makes a span of every
// pixel; for the little a window paints at a time, waking the pool's threads costs many times
// the work itself. Under a band's clip a tall fill stays below that count and a line is drawn
// straight into the picture, all on the painting thread; what is painted is the same. Painting
// with the same painter that runs within a band is not split again.
void PaintInBands(QPainter& painter, const QRect& area, const std::function<void()>& paint);

}  // namespace quelmar::window
