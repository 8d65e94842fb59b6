#pragma once

#include <QImage>
#include <QString>

namespace quelmar::pictures {

// The twelve face pictures of the title-bar and tool-bar buttons, by resource name. A button
// shows its face from the top-left corner, clipped to its own size, so each face keeps what
// matters inside the button's rectangle (40 x 14 close, 24 x 14 minimise, 60 x 27 tabs) and is
// transparent beyond it.
// `scale` is the device pixels to each pixel of the window (1 or 2).
QImage DrawFace(const QString& name, int scale);

}  // namespace quelmar::pictures
