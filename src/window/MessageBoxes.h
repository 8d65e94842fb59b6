#pragma once

#include "ui/Message.h"

class QWidget;

namespace quelmar::window {

// Shows the message box and returns the answer. An owned box is application-modal over `owner`.
// An owner-less box has no parent and blocks nothing but the code that shows it: it waits in a
// local event loop, so the main window stays usable while it is open.
ui::Answer ShowMessageBox(const ui::Message& message, QWidget* owner);

}  // namespace quelmar::window
