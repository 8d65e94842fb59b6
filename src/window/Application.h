#pragma once

namespace quelmar::window {

// What the whole application shares, set once after QApplication exists: one style and palette,
// so the window looks the same whatever desktop theme the user runs, and no settings file of the
// toolkit's own.
void PrepareApplication();

// The user's decimal separator, for the texts that take it; "." where it is not one ASCII
// character.
char UserDecimalSeparator();

}  // namespace quelmar::window
