#include "ctl/Run.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"

namespace quelmar::ctl {
namespace {

struct CommandEntry {
  std::string_view name;
  std::size_t words;  // the command's own name included
  int (*run)(const Options&, ReceiverLink&);
};

constexpr std::array kCommands = {
    CommandEntry{"watch", 1, Watch},   CommandEntry{"info", 1, Info},
    CommandEntry{"set", 3, Set},       CommandEntry{"restart", 2, Restart},
    CommandEntry{"epo", 2, Epo},       CommandEntry{"log", 2, Record},
    CommandEntry{"survey", 1, Survey}, CommandEntry{"ttff", 1, Ttff},
};

}  // namespace

int Run(int argc, char** argv) {
  auto parsed = ParseOptions(argc, argv);
  if (const auto* wrong = std::get_if<UsageError>(&parsed)) {
    if (argc == 2 &&
        (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "help")) {
      std::printf("%s", kUsage);
      return kDone;
    }
    return BadUsage(wrong->reason);
  }
  const Options& options = std::get<Options>(parsed);
  const auto* command = std::find_if(kCommands.begin(), kCommands.end(),
                                     [&](const auto& c) { return c.name == options.words[0]; });
  if (command == kCommands.end()) return BadUsage("unknown command " + options.words[0]);
  if (options.words.size() != command->words)
    return BadUsage(options.words[0] + " takes " + std::to_string(command->words - 1) +
                    " argument(s)");
  if (options.raw && command->name != "watch") return BadUsage("--raw belongs to watch");
  if (command->name != "survey" && !(options.fixes + options.minutes).empty())
    return BadUsage("--fixes and --minutes belong to survey");
  if (command->name != "ttff" && !(options.restart + options.runs + options.limit).empty())
    return BadUsage("--restart, --runs and --limit belong to ttff");

  CatchInterrupts();
  auto link = ReceiverLink::Open(options.port, options.baud);
  if (!link) {
    std::fprintf(stderr, "quelmar-ctl: %s: %s\n", options.port.c_str(),
                 Explain(link.error()).c_str());
    return kFailed;
  }
  return command->run(options, **link);
}

}  // namespace quelmar::ctl
