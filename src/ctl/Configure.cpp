#include <algorithm>
#include <cstdio>
#include <string>

#include "command/Sequences.h"
#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"
#include "ctl/Replies.h"
#include "link/BaudSearch.h"
#include "text/NumberText.h"

namespace quelmar::ctl {

using protocol::Stored;

namespace {

// How long a new line rate has to show valid sentences.
constexpr std::chrono::seconds kLineRateLimit{3};

struct RateChange {
  std::size_t output;
  int rate;
};

// "GLL=0,RMC=1": each name one of the rate boxes', each rate 0 to 5.
std::optional<std::vector<RateChange>> ParseRates(const std::string& list, std::string& why) {
  std::vector<RateChange> changes;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string item = list.substr(start, comma - start);
    start = comma + 1;
    const auto equals = item.find('=');
    const std::string name = item.substr(0, equals);
    const auto found = std::find_if(protocol::kNmeaOutputs.begin(), protocol::kNmeaOutputs.end(),
                                    [&](const auto& output) { return output.sentence == name; });
    const auto rate =
        equals == std::string::npos ? std::nullopt : text::WholeNumber(item.substr(equals + 1));
    if (found == protocol::kNmeaOutputs.end() || !rate || *rate < 0 ||
        *rate > protocol::kHighestRate) {
      why = "set rates: \"" + item +
            "\" is not NAME=0..5 with NAME one of GLL RMC VTG GGA GSA GSV ZDA MCHN";
      return std::nullopt;
    }
    changes.push_back({static_cast<std::size_t>(found - protocol::kNmeaOutputs.begin()), *rate});
  }
  return changes;
}

int SetRates(const Options& options, ReceiverLink& link) {
  const std::string& list = options.words[2];
  if (list == "default") {
    command::Send(link, command::RestoreDefaultOutput());
    return ReportAcknowledgement(options, link, 314);
  }
  std::string why;
  const auto changes = ParseRates(list, why);
  // Outputs not named keep the receiver's own rates.
  const auto current = Ask<decode::OutputRates>(link, Stored::QueryOutputRates);
  if (!current) {
    if (Interrupted()) return kInterrupted;
    return Outcome(options, kNoAnswer, NoAnswerText(link, "PMTK414"));
  }
  command::Rates rates{};
  for (std::size_t i = 0; i < rates.size(); ++i) rates[i] = static_cast<int>(current->rates[i]);
  for (const auto& change : *changes) rates[change.output] = change.rate;
  command::Send(link, command::SetOutputRates(rates));
  return ReportAcknowledgement(options, link, 314);
}

std::optional<int> FixRate(const std::string& hertz) {
  const auto rate = text::WholeNumber(hertz);
  if (!rate || *rate < 1 || *rate > 5) return std::nullopt;
  return *rate;
}

int SetFixRate(const Options& options, ReceiverLink& link) {
  command::Send(link, command::SetFixRate(*FixRate(options.words[2]) - 1));
  return ReportAcknowledgement(options, link, 300);
}

int DgpsMode(const std::string& name) {
  return name == "off" ? 0 : name == "rtcm" ? 1 : name == "waas" ? 2 : -1;
}

int SetDgps(const Options& options, ReceiverLink& link) {
  const int mode = DgpsMode(options.words[2]);
  command::Send(link, command::SetDgpsMode(mode));
  return ReportAcknowledgement(options, link, 301);
}

std::optional<std::int64_t> LineRate(const std::string& text) {
  const auto baud = text::WholeNumber(text);
  const auto& rates = link::BaudSearch::kRates;
  if (!baud || std::find(rates.begin(), rates.end(), *baud) == rates.end()) return std::nullopt;
  return *baud;
}

// Whether valid sentences come at the port's rate within the limit.
bool SentencesArrive(ReceiverLink& link) {
  int sentences = 0;
  link.Listen(ReceiverLink::Clock::now() + kLineRateLimit,
              [&](const Heard&) { return ++sentences < link::BaudSearch::kSentencesNeeded; });
  return sentences >= link::BaudSearch::kSentencesNeeded;
}

// The receiver switches at once, unacknowledged: only its sentences at the new rate tell that
// it did. Without them the port goes back to the old rate, and the receiver is asked to as
// well, in case it switched but its output is off.
int SetBaud(const Options& options, ReceiverLink& link) {
  const std::int64_t baud = *LineRate(options.words[2]);
  const std::int64_t before = link.Baud();
  command::Send(link, command::SetLineRate(baud));
  if (const auto reopened = link.Reopen(baud); !reopened)
    return Outcome(options, kFailed,
                   "the port could not be opened again: " + Explain(reopened.error()));
  if (SentencesArrive(link))
    return Outcome(options, kDone, "the receiver talks at " + std::to_string(baud) + " baud now");
  if (Interrupted()) return kInterrupted;
  command::Send(link, command::SetLineRate(before));
  if (const auto back = link.Reopen(before); !back)
    return Outcome(options, kFailed,
                   "the port could not be opened again: " + Explain(back.error()));
  return Outcome(options, kFailed,
                 "no valid sentence at " + std::to_string(baud) + " baud within " +
                     std::to_string(kLineRateLimit.count()) + " s; switched back to " +
                     std::to_string(before) + " baud");
}

int Check(bool right, const char* usage) {
  return right ? kDone : BadUsage(usage);
}

}  // namespace

int CheckSet(const Options& options) {
  const auto& w = options.words;
  std::string why;
  if (w[1] == "rates") return w[2] == "default" || ParseRates(w[2], why) ? kDone : BadUsage(why);
  if (w[1] == "fix-rate") return Check(FixRate(w[2]).has_value(), "set fix-rate takes 1 to 5");
  if (w[1] == "dgps") return Check(DgpsMode(w[2]) >= 0, "set dgps takes off, rtcm or waas");
  if (w[1] == "baud") {
    return Check(LineRate(w[2]).has_value(),
                 "set baud takes 4800, 9600, 14400, 19200, 38400, 57600 or 115200");
  }
  return BadUsage("set takes rates, fix-rate, dgps or baud, not " + w[1]);
}

int Set(const Options& options, ReceiverLink& link) {
  const auto& w = options.words;
  if (w[1] == "rates") return SetRates(options, link);
  if (w[1] == "fix-rate") return SetFixRate(options, link);
  if (w[1] == "dgps") return SetDgps(options, link);
  return SetBaud(options, link);
}

namespace {

std::optional<Stored> RestartOf(const std::string& kind) {
  if (kind == "hot") return Stored::HotRestart;
  if (kind == "warm") return Stored::WarmRestart;
  if (kind == "cold") return Stored::ColdRestart;
  return std::nullopt;
}

}  // namespace

int CheckRestart(const Options& options) {
  if (options.words[1] == "factory")
    return BadUsage("restart takes hot, warm or cold; the default output is set rates default");
  return Check(RestartOf(options.words[1]).has_value(), "restart takes hot, warm or cold");
}

int Restart(const Options& options, ReceiverLink& link) {
  // A restart is not acknowledged: the receiver's output after it is the sign it was taken.
  command::Send(link, command::Just(*RestartOf(options.words[1])));
  bool heard = false;
  link.Listen(ReceiverLink::Clock::now() + kReplyLimit,
              [&](const Heard&) { return !(heard = true); });
  if (Interrupted()) return kInterrupted;
  if (!heard) return Outcome(options, kNoAnswer, NoAnswerText(link, "the restart"));
  return Outcome(options, kDone, options.words[1] + " restart done");
}

}  // namespace quelmar::ctl
