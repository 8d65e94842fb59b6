#pragma once

class QWidget;

namespace quelmar::window {

// The window's keyboard: Tab follows the reading order (title bar, tool bar, then the view shown,
// pane by pane, row by row), Ctrl+Tab and Ctrl+Shift+Tab show the other view with the focus on
// its first control, and Alt+F4 closes the window as its close button does. The window's
// tab-focus handling asks NextFocus, so Tab never lands on a control of a view that another lies
// over. Starts with the focus on the Status view's first control.
void SetUpKeyboard(QWidget& window);

// The control Tab (`forward`) or Shift+Tab reaches from the focused one: shown, enabled, taking
// tab focus and not covered; null when there is none. When the focused control is in a view
// being hidden, the first control of the view shown instead (null while none is shown). A
// click on a tab puts the focus on the first control of the view it shows.
QWidget* NextFocus(QWidget& window, bool forward);

}  // namespace quelmar::window
