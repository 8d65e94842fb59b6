#pragma once

#include "ctl/Options.h"
#include "ctl/ReceiverLink.h"

namespace quelmar::ctl {

// Each command with the receiver's link open; returns the exit status. Every failure is one
// line on stderr; results go to stdout.
int Watch(const Options& options, ReceiverLink& link);
int Info(const Options& options, ReceiverLink& link);
int Set(const Options& options, ReceiverLink& link);
int Restart(const Options& options, ReceiverLink& link);
int Epo(const Options& options, ReceiverLink& link);
int Record(const Options& options, ReceiverLink& link);
int Survey(const Options& options, ReceiverLink& link);
int Ttff(const Options& options, ReceiverLink& link);

}  // namespace quelmar::ctl
