#include <cstdio>
#include <string>

#include "command/Sequences.h"
#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Replies.h"
#include "text/NumberText.h"

namespace quelmar::ctl {

using protocol::Stored;

namespace {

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

int SetRates(const std::string& list, ReceiverLink& link) {
  std::string why;
  const auto changes = ParseRates(list, why);
  if (!changes) return BadUsage(why);
  // Outputs not named keep the receiver's own rates.
  const auto current = Ask<decode::OutputRates>(link, Stored::QueryOutputRates);
  if (!current) {
    ReportNoAnswer(link, "PMTK414");
    return kNoAnswer;
  }
  command::Rates rates{};
  for (std::size_t i = 0; i < rates.size(); ++i) rates[i] = static_cast<int>(current->rates[i]);
  for (const auto& change : *changes) rates[change.output] = change.rate;
  command::Send(link, command::SetOutputRates(rates));
  return ReportAcknowledgement(link, 314);
}

int SetFixRate(const std::string& hertz, ReceiverLink& link) {
  const auto rate = text::WholeNumber(hertz);
  if (!rate || *rate < 1 || *rate > 5) return BadUsage("set fix-rate takes 1 to 5");
  command::Send(link, command::SetFixRate(static_cast<int>(*rate) - 1));
  return ReportAcknowledgement(link, 300);
}

int SetDgps(const std::string& name, ReceiverLink& link) {
  const int mode = name == "off" ? 0 : name == "rtcm" ? 1 : name == "waas" ? 2 : -1;
  if (mode < 0) return BadUsage("set dgps takes off, rtcm or waas");
  command::Send(link, command::SetDgpsMode(mode));
  return ReportAcknowledgement(link, 301);
}

}  // namespace

int Set(const Options& options, ReceiverLink& link) {
  const auto& w = options.words;
  if (w.size() != 3) return BadUsage("set takes rates LIST, fix-rate N or dgps MODE");
  if (w[1] == "rates") return SetRates(w[2], link);
  if (w[1] == "fix-rate") return SetFixRate(w[2], link);
  if (w[1] == "dgps") return SetDgps(w[2], link);
  return BadUsage("set takes rates, fix-rate or dgps, not " + w[1]);
}

int Restart(const Options& options, ReceiverLink& link) {
  const auto& w = options.words;
  if (w.size() != 2) return BadUsage("restart takes hot, warm, cold or factory");
  if (w[1] == "factory") {
    command::Send(link, command::RestoreDefaultOutput());
    return ReportAcknowledgement(link, 314);
  }
  const Stored restart = w[1] == "hot"    ? Stored::HotRestart
                         : w[1] == "warm" ? Stored::WarmRestart
                         : w[1] == "cold" ? Stored::ColdRestart
                                          : Stored::QueryRelease;
  if (restart == Stored::QueryRelease) return BadUsage("restart takes hot, warm, cold or factory");
  // A restart is not acknowledged: the receiver's output after it is the sign it was taken.
  command::Send(link, command::Just(restart));
  bool heard = false;
  link.Listen(ReceiverLink::Clock::now() + kReplyLimit,
              [&](const Heard&) { return !(heard = true); });
  if (!heard) {
    ReportNoAnswer(link, "the restart");
    return kNoAnswer;
  }
  std::printf("%s restart done\n", w[1].c_str());
  return kDone;
}

}  // namespace quelmar::ctl
