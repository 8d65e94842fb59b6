#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "ui/Error.h"
#include "ui/Message.h"
#include "ui/Ui.h"

namespace quelmar::session {

inline constexpr std::string_view kApplicationTitle = "Quelmar v2.0.17";

// The error box for a message that escaped a handler: titled with the application title, error
// icon, OK; a "." is added when the message's last character sorts after ".".
ui::Message ErrorMessage(std::string_view message, std::string_view detail = {});

// The error box for a failure that no handler raised (a receiver unplugged, a download that ended
// on its own): shown without waiting, so no worker is held by it.
void QueueError(ui::Ui& ui, const Error& error);

// Runs one event handler; an error that escapes it is shown in the error box and the program
// carries on with the next event.
void RunHandler(ui::Ui& ui, const std::function<void()>& handler);

}  // namespace quelmar::session
