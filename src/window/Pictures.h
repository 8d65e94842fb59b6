#pragma once

#include <QPixmap>
#include <QString>

#include "ui/Control.h"

class QWidget;

namespace quelmar::window {

// A stored picture by its resource path (":/faces/START.png") for a device with that many device
// pixels to each pixel of the window: its NAME@2x.png drawing above one, so it stays sharp, and
// the picture itself otherwise. A missing picture gives a null pixmap.
QPixmap LoadPicture(const QString& path, qreal devicePixelRatio);

// Gives the window's background pictures, the sky plot's grid and the title-bar and tool-bar
// buttons' first faces their pictures, at the window's device pixel ratio.
void PlacePictures(QWidget& window);

// Lets go of a label's picture until the label first paints, and reads it again then: for a
// background that a view lying over it hides from the start.
void HoldPictureUntilPainted(QWidget& window, ui::Control picture);

}  // namespace quelmar::window
