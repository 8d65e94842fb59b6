#pragma once

namespace quelmar::ctl {

// Ctrl-C, a hang-up and a termination request end every command at its next wait, which is
// short, so the receiver can still be left in NMEA and the port released.
void CatchInterrupts();
bool Interrupted();

}  // namespace quelmar::ctl
