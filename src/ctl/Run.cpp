#include "ctl/Run.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"

namespace quelmar::ctl {
namespace {

int NoCheck(const Options&) {
  return kDone;
}

struct CommandEntry {
  std::string_view name;
  std::string_view usage;  // the usage line after "quelmar-ctl [OPTIONS] "
  std::size_t words;       // the command's own name included
  int (*check)(const Options&);
  int (*run)(const Options&, ReceiverLink&);
};

constexpr std::array kCommands = {
    CommandEntry{"watch", "watch [--raw]", 1, NoCheck, Watch},
    CommandEntry{"info", "info", 1, NoCheck, Info},
    CommandEntry{"set",
                 "set rates NAME=N,...|default | set fix-rate 1..5 | set dgps off|rtcm|waas | "
                 "set baud RATE",
                 3, CheckSet, Set},
    CommandEntry{"restart", "restart hot|warm|cold", 2, CheckRestart, Restart},
    CommandEntry{"epo", "epo status | epo erase | epo update [--file FILE | --url URL]", 2,
                 CheckEpo, Epo},
    CommandEntry{"log", "log FILE", 2, NoCheck, Record},
    CommandEntry{"send", "send BODY [--wait S]", 2, CheckSend, Send},
    CommandEntry{"share", "share [--listen ADDR:PORT] [--pty] [--allow-commands]", 1, CheckShare,
                 Share},
    CommandEntry{"survey", "survey [--fixes N | --minutes M]", 1, CheckSurvey, Survey},
    CommandEntry{"ttff", "ttff --restart hot|warm|cold [--runs N] [--limit S]", 1, CheckTtff, Ttff},
};

int Usage(const CommandEntry& command) {
  std::fprintf(stderr, "quelmar-ctl: usage: quelmar-ctl [OPTIONS] %.*s\n",
               static_cast<int>(command.usage.size()), command.usage.data());
  return kBadUsage;
}

}  // namespace

int Run(int argc, char** argv) {
  auto parsed = ParseOptions(argc, argv);
  if (const auto* wrong = std::get_if<UsageError>(&parsed)) return BadUsage(wrong->reason);
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::printf("%s", kUsage);
    return kDone;
  }
  if (options.version) {
    std::printf("quelmar-ctl %s\n", QUELMAR_VERSION);
    return kDone;
  }
  const auto* command = std::find_if(kCommands.begin(), kCommands.end(),
                                     [&](const auto& c) { return c.name == options.words[0]; });
  if (command == kCommands.end()) return BadUsage("unknown command " + options.words[0]);
  if (options.words.size() != command->words) return Usage(*command);
  if (const auto misplaced = MisplacedOption(options)) return BadUsage(*misplaced);
  if (const int checked = command->check(options); checked != kDone) return checked;

  CatchInterrupts();
  auto link = OpenLink(options);
  if (const int* status = std::get_if<int>(&link)) return *status;
  return command->run(options, *std::get<std::unique_ptr<ReceiverLink>>(link));
}

}  // namespace quelmar::ctl
