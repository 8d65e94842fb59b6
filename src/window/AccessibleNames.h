#pragma once

class QWidget;

namespace quelmar::window {

// Gives every control of the window the name and description that assistive technology reads
// out: the face buttons by what they do, the rate boxes by their sentence, the edit boxes by
// their caption (which also becomes their label for it), the buttons whose caption repeats
// ("Query", "Set") by what they query or set. The two charts present themselves as charts.
// Over the Linux accessibility bus a combo box is named by its text, as the desktop's own are;
// its caption reaches the screen reader as its label.
void NameControls(QWidget& window);

}  // namespace quelmar::window
