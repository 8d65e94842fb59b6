#pragma once

class QComboBox;

namespace quelmar::window {

// What the user types into an editable box stays as typed: the program reads the text itself
// ("COM3" is not "Com3", "Com" is not "Com1"). Completion only suggests entries of the same
// case in a list; it never writes into the text.
void KeepTypedText(QComboBox& box);

// The box's list is as wide as its longest entry needs, whatever the width of the closed box;
// a list that is open already widens at once.
void FitListToEntries(QComboBox& box);

}  // namespace quelmar::window
