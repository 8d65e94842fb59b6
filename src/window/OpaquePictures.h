#pragma once

class QWidget;

namespace quelmar::window {

// Marks as opaque each picture label of the window whose picture is opaque and covers it, and
// each panel that such a label covers whole: the toolkit then paints nothing beneath them when
// a control on them changes, neither the panel nor the other view that lies behind the one shown.
void MarkOpaquePictures(QWidget& window);

}  // namespace quelmar::window
