#pragma once

class QComboBox;

namespace quelmar::window {

// What the user types into an editable box stays as typed: the program reads the text itself
// ("COM3" is not "Com3", "Com" is not "Com1"). The entries are offered in the box's own list,
// opened with its arrow, never in a list that pops up while typing: such a list takes the
// pointer, and the next click anywhere (on On, on Confirm) would only close it. The typed text
// picks an entry of the same case when editing ends.
void KeepTypedText(QComboBox& box);

// The box's list is as wide as its longest entry needs, whatever the width of the closed box;
// a list that is open already widens at once.
void FitListToEntries(QComboBox& box);

}  // namespace quelmar::window
