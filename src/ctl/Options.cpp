#include "ctl/Options.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "ctl/ExitStatus.h"
#include "text/NumberText.h"

namespace quelmar::ctl {

const char* const kUsage =
    "usage: quelmar-ctl [--port ComN|DEVICE] [--baud N|auto] [--json] COMMAND ...\n"
    "       quelmar-ctl --help | --version\n"
    "commands:\n"
    "  watch [--raw]                     one line per fix until interrupted\n"
    "  info                              firmware, output rates, fix rate, DGPS, EPO data\n"
    "  set rates NAME=N,...              output rates 0 to 5 of GLL RMC VTG GGA GSA GSV ZDA MCHN\n"
    "  set rates default                 the receiver's default output\n"
    "  set fix-rate 1..5                 fixes a second\n"
    "  set dgps off|rtcm|waas            source of corrections\n"
    "  set baud RATE                     the receiver's line rate, the port following it\n"
    "  restart hot|warm|cold\n"
    "  epo status | epo erase | epo update [--file FILE | --url URL]\n"
    "  log FILE                          record the valid sentences until interrupted\n"
    "  send BODY [--wait S]              send $BODY*hh, print the replies within S s (1)\n"
    "  share [--listen ADDR:PORT] [--pty] [--allow-commands]\n"
    "                                    serve the sentences to other programs (127.0.0.1:10110)\n"
    "  survey [--fixes N | --minutes M]  CEP50, CEP95, 2DRMS, mean position, altitude (60 fixes)\n"
    "  ttff --restart hot|warm|cold [--runs N] [--limit S]\n"
    "                                    time to first fix: N runs (1..20, default 5), S s each\n"
    "exit status: 0 done, 1 refused or failed, 2 no answer, 64 bad usage, 130 interrupted\n";

int BadUsage(const std::string& reason) {
  std::fprintf(stderr, "quelmar-ctl: %s (quelmar-ctl --help lists the commands)\n", reason.c_str());
  return kBadUsage;
}

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; advances `i` past it.
std::variant<std::string, UsageError> Value(int argc, char** argv, int& i, std::string_view name) {
  const std::string_view arg = argv[i];
  if (arg.size() > name.size() && arg[name.size()] == '=')
    return std::string(arg.substr(name.size() + 1));
  if (i + 1 >= argc) return UsageError{std::string(name) + " needs a value"};
  return std::string(argv[++i]);
}

struct Flag {
  std::string_view name;
  bool Options::*member;
};
constexpr std::array<Flag, 7> kFlags = {{
    {"--json", &Options::json},
    {"--raw", &Options::raw},
    {"--pty", &Options::pty},
    {"--allow-commands", &Options::allowCommands},
    {"--help", &Options::help},
    {"-h", &Options::help},
    {"--version", &Options::version},
}};

// The options that take a text, kept as given.
struct Text {
  std::string_view name;
  std::string Options::*member;
};
constexpr std::array<Text, 9> kTexts = {{
    {"--port", &Options::port},
    {"--file", &Options::epoFile},
    {"--url", &Options::epoUrl},
    {"--listen", &Options::listen},
    {"--fixes", &Options::fixes},
    {"--minutes", &Options::minutes},
    {"--restart", &Options::restart},
    {"--runs", &Options::runs},
    {"--limit", &Options::limit},
}};

bool Is(std::string_view arg, std::string_view name) {
  return arg == name ||
         (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

}  // namespace

std::variant<Options, UsageError> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (const auto* text = std::find_if(kTexts.begin(), kTexts.end(),
                                        [&](const auto& t) { return Is(arg, t.name); });
        text != kTexts.end()) {
      auto value = Value(argc, argv, i, text->name);
      if (auto* wrong = std::get_if<UsageError>(&value)) return *wrong;
      std::string& target = options.*(text->member);
      target = std::get<std::string>(value);
      if (target.empty()) return UsageError{std::string(text->name) + " needs a value"};
      continue;
    }
    if (Is(arg, "--baud")) {
      auto value = Value(argc, argv, i, "--baud");
      if (auto* wrong = std::get_if<UsageError>(&value)) return *wrong;
      const std::string& text = std::get<std::string>(value);
      const auto baud = text::WholeNumber(text);
      options.baudAuto = text == "auto";
      if (!options.baudAuto && (!baud || *baud <= 0))
        return UsageError{"--baud takes a positive whole number or auto"};
      if (baud) options.baud = *baud;
      continue;
    }
    if (Is(arg, "--wait")) {
      auto value = Value(argc, argv, i, "--wait");
      if (auto* wrong = std::get_if<UsageError>(&value)) return *wrong;
      const std::string& text = std::get<std::string>(value);
      const auto seconds = text::FieldNumber(text);
      if (!seconds || *seconds < 0 || *seconds > 3600)
        return UsageError{"--wait takes seconds, 0 to 3600"};
      options.wait = *seconds;
      continue;
    }
    if (const auto* flag = std::find_if(kFlags.begin(), kFlags.end(),
                                        [&](const auto& f) { return f.name == arg; });
        flag != kFlags.end()) {
      options.*(flag->member) = true;
      continue;
    }
    if (arg.starts_with("--") && arg.size() > 2)
      return UsageError{"unknown option " + std::string(arg)};
    options.words.emplace_back(arg);
  }
  if (options.help || options.version) return options;
  if (options.words.empty()) return UsageError{"no command given"};
  if (!options.epoFile.empty() && !options.epoUrl.empty())
    return UsageError{"epo update takes --file or --url, not both"};
  return options;
}

std::optional<std::string> MisplacedOption(const Options& options) {
  const std::string& command = options.words[0];
  const bool update = command == "epo" && options.words.size() == 2 && options.words[1] == "update";
  if (options.raw && command != "watch") return "--raw belongs to watch";
  if ((!options.epoFile.empty() || !options.epoUrl.empty()) && !update)
    return "--file and --url belong to epo update";
  if (options.wait && command != "send") return "--wait belongs to send";
  if ((!options.listen.empty() || options.pty || options.allowCommands) && command != "share")
    return "--listen, --pty and --allow-commands belong to share";
  if (command != "survey" && !(options.fixes + options.minutes).empty())
    return "--fixes and --minutes belong to survey";
  if (command != "ttff" && !(options.restart + options.runs + options.limit).empty())
    return "--restart, --runs and --limit belong to ttff";
  return std::nullopt;
}

}  // namespace quelmar::ctl
