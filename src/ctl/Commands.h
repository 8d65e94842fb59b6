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
int Send(const Options& options, ReceiverLink& link);
int Share(const Options& options, ReceiverLink& link);
int Survey(const Options& options, ReceiverLink& link);
int Ttff(const Options& options, ReceiverLink& link);

// Each command's arguments checked before the port opens: kDone when they are right, otherwise
// the status, its line printed.
int CheckSet(const Options& options);
int CheckRestart(const Options& options);
int CheckEpo(const Options& options);
int CheckSend(const Options& options);
int CheckShare(const Options& options);
int CheckSurvey(const Options& options);
int CheckTtff(const Options& options);

// The status of a listen that ran until it ended: interrupted 130, a vanished device 1 (with
// its line), otherwise 0.
int Ending(ReceiverLink::Ended ended, const ReceiverLink& link);

}  // namespace quelmar::ctl
