#pragma once

namespace quelmar::ctl {

// The whole command: parses the command line, opens the receiver's port, runs the command and
// returns the exit status.
int Run(int argc, char** argv);

}  // namespace quelmar::ctl
