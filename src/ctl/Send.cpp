/*
 * Sends one command body to the receiver and prints the proprietary sentences that come back until
 * the wait is over. CheckSend vets the body before the port is opened; Send has it framed, listens
 * and derives the exit status from what it heard. Both take the body from Body, so that what was
 * checked is what is sent.
 */
#include <chrono>
#include <cstdio>
#include <string>

#include "command/CommandFraming.h"
#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Json.h"
#include "ctl/Replies.h"
#include "text/NumberText.h"

namespace quelmar::ctl {
namespace {

constexpr double kDefaultWait = 1.0;  // seconds

// The body as given, without a leading "$".
std::string_view Body(const Options& options) {
  std::string_view body = options.words[1];
  // Only one "$" is taken off: "$PMTK605" becomes "PMTK605", while a second "$" stays and is
  // turned down by CheckSend.
  if (body.starts_with('$')) body.remove_prefix(1);
  return body;
}

// What the command's line ends with: CR LF, as the receiver's own sentences.
std::string_view WithoutLineEnd(std::string_view sentence) {
  while (!sentence.empty() && (sentence.back() == '\n' || sentence.back() == '\r'))
    sentence.remove_suffix(1);
  return sentence;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

int CheckSend(const Options& options) {
  const std::string_view body = Body(options);
  bool printable = !body.empty();
  // Both "$" and "*" mark the frame of a sentence, which is put on later, so neither may stand
  // inside the body.
  for (const char c : body) printable = printable && c >= 0x20 && c <= 0x7E && c != '$' && c != '*';
  if (!printable)
    return BadUsage("send takes a command body such as PMTK605, without \"*\" and checksum");
  return kDone;
}

// Every proprietary sentence that comes within the wait is a reply; a refusal of the command
// sent (PMTK001 with a flag other than 3) makes the status 1.
int Send(const Options& options, ReceiverLink& link) {
  const std::string_view body = Body(options);
  command::SendCommand(link, "$" + std::string(body));
  const double wait = options.wait.value_or(kDefaultWait);
  // For "PMTK314,0,1" this is "314", the form in which it is compared with an acknowledgement's
  // command; a body of another kind leaves it empty.
  const std::string number =
      body.starts_with("PMTK") ? std::to_string(text::LeadingInteger(body.substr(4))) : "";
  int replies = 0;
  bool refused = false;
  const auto ended = link.Listen(
      ReceiverLink::Clock::now() + std::chrono::duration_cast<ReceiverLink::Clock::duration>(
                                       std::chrono::duration<double>(wait)),
      [&](const Heard& heard) {
        // Position sentences such as GPGGA start with other letters; returning true passes them
        // over and keeps listening.
        if (!heard.fields[0].starts_with('P')) return true;
        ++replies;
        if (heard.changes.reply) {
          if (const auto* ack = std::get_if<decode::Acknowledgement>(&*heard.changes.reply);
              ack && ack->command == number && !ack->Succeeded())
            refused = true;
        }
        const std::string_view sentence = WithoutLineEnd(heard.sentence);
        const std::string line = options.json ? JsonObject()
                                                    .Add("class", "reply")
                                                    .Add("address", heard.fields[0])
                                                    .Add("sentence", sentence)
                                                    .Text()
                                              : std::string(sentence);
        // Flushed line by line, so that a reader behind a pipe sees a reply at once; a failed
        // write returns false and ends the listening.
        return std::printf("%s\n", line.c_str()) >= 0 && std::fflush(stdout) == 0;
      });
  if (ended == ReceiverLink::Ended::Interrupted) return kInterrupted;
  if (ended == ReceiverLink::Ended::Gone) return Ending(ended, link);
  if (refused) {
    std::fprintf(stderr, "quelmar-ctl: the receiver refused %.*s\n", static_cast<int>(body.size()),
                 body.data());
    return kFailed;
  }
  // A wait of 0 asks for no answer, so silence is then a success.
  if (replies == 0 && wait > 0) {
    std::string line =
        "no reply from the receiver on " + link.Device() + " within " + Seconds(wait) + " s";
    if (link.WrongRate()) line += "; " + link.WrongRateText();
    std::fprintf(stderr, "quelmar-ctl: %s\n", line.c_str());
    return kNoAnswer;
  }
  return kDone;
}

}  // namespace quelmar::ctl
