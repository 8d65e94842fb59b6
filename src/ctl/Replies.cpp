#include "ctl/Replies.h"

#include <cstdio>
#include <string>

#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"
#include "ctl/Json.h"
#include "text/NumberText.h"

namespace quelmar::ctl {

std::string NoAnswerText(const ReceiverLink& link, std::string_view what) {
  std::string text = "no answer from the receiver on " + link.Device() + " within " +
                     std::to_string(kReplyLimit.count()) + " s to " + std::string(what);
  if (link.WrongRate()) text += "; " + link.WrongRateText();
  return text;
}

void ReportNoAnswer(const ReceiverLink& link, std::string_view what) {
  if (Interrupted()) return;
  std::fprintf(stderr, "quelmar-ctl: %s\n", NoAnswerText(link, what).c_str());
}

int Outcome(const Options& options, int status, const std::string& text) {
  if (status == kDone && !options.json) std::printf("%s\n", text.c_str());
  if (status != kDone && status != kInterrupted)
    std::fprintf(stderr, "quelmar-ctl: %s\n", text.c_str());
  if (options.json) {
    const auto& w = options.words;
    std::printf("%s\n", JsonObject()
                            .Add("class", "result")
                            .Add("command", w.size() > 1 ? w[0] + " " + w[1] : w[0])
                            .Add("result", status == kInterrupted ? "interrupted" : text)
                            .Add("ok", status == kDone)
                            .Text()
                            .c_str());
  }
  std::fflush(stdout);
  return status;
}

int ReportAcknowledgement(const Options& options, ReceiverLink& link, int command,
                          std::string_view done) {
  const auto acknowledgement = AwaitReply<decode::Acknowledgement>(
      link,
      [&](const decode::Acknowledgement& a) { return text::LeadingInteger(a.command) == command; });
  const std::string name = "PMTK" + std::to_string(command);
  if (!acknowledgement) {
    if (Interrupted()) return Outcome(options, kInterrupted, "");
    return Outcome(options, kNoAnswer, NoAnswerText(link, name));
  }
  if (acknowledgement->Succeeded()) return Outcome(options, kDone, std::string(done));
  return Outcome(
      options, kFailed,
      "Set Failed! (the receiver answered " + name + ": " + acknowledgement->Meaning() + ")");
}

}  // namespace quelmar::ctl
