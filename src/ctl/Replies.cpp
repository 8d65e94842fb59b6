#include "ctl/Replies.h"

#include <cstdio>
#include <string>

#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"
#include "text/NumberText.h"

namespace quelmar::ctl {

void ReportNoAnswer(const ReceiverLink& link, std::string_view what) {
  if (Interrupted()) return;
  std::fprintf(stderr, "quelmar-ctl: no answer from the receiver on %s within %lld s to %.*s\n",
               link.Device().c_str(), static_cast<long long>(kReplyLimit.count()),
               static_cast<int>(what.size()), what.data());
}

int ReportAcknowledgement(ReceiverLink& link, int command, std::string_view done) {
  const auto acknowledgement = AwaitReply<decode::Acknowledgement>(
      link,
      [&](const decode::Acknowledgement& a) { return text::LeadingInteger(a.command) == command; });
  const std::string name = "PMTK" + std::to_string(command);
  if (!acknowledgement) {
    ReportNoAnswer(link, name);
    return Interrupted() ? kInterrupted : kNoAnswer;
  }
  if (acknowledgement->Succeeded()) {
    std::printf("%.*s\n", static_cast<int>(done.size()), done.data());
    return kDone;
  }
  std::fprintf(stderr, "quelmar-ctl: Set Failed! (the receiver answered %s: %s)\n", name.c_str(),
               acknowledgement->Meaning().c_str());
  return kFailed;
}

}  // namespace quelmar::ctl
