#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "text/Result.h"
#include "ui/Message.h"
#include "ui/Ui.h"

namespace quelmar::session {

// The error box of a handler that failed: titled with the application title, error icon, OK; a
// "." is added when the message's last character sorts after ".".
ui::Message ErrorMessage(std::string_view message, std::string_view detail = {});

// Shows a handler's failure in the error box; the program carries on with the next event.
void ShowFailure(ui::Ui& ui, const Failure& failure);
void Report(ui::Ui& ui, const Result<>& outcome);
// The error box for a failure that no handler met (a receiver unplugged, a download that ended
// on its own): shown without waiting, so no worker is held by it. One of the link goes, while it
// waits, when the link is switched off.
void QueueFailure(ui::Ui& ui, const Failure& failure, bool ofLink = false);

// Runs one event handler. An exception is a fault of the program, not a failure of what it was
// asked to do: it is shown in the error box all the same rather than ending the program.
void RunHandler(ui::Ui& ui, const std::function<void()>& handler);

}  // namespace quelmar::session
