#include "ctl/Options.h"

#include <cstdio>
#include <string_view>

#include "ctl/ExitStatus.h"

#include "text/NumberText.h"

namespace quelmar::ctl {

const char* const kUsage =
    "usage: quelmar-ctl [--port ComN|DEVICE] [--baud N] [--json] COMMAND ...\n"
    "commands:\n"
    "  watch [--raw]                     one line per fix until interrupted\n"
    "  info                              firmware, output rates, fix rate, DGPS, EPO data\n"
    "  set rates NAME=N,...              output rates 0 to 5 of GLL RMC VTG GGA GSA GSV ZDA MCHN\n"
    "  set fix-rate 1..5                 fixes a second\n"
    "  set dgps off|rtcm|waas            source of corrections\n"
    "  restart hot|warm|cold|factory\n"
    "  epo status | epo erase | epo update [--file FILE | --url URL]\n"
    "  log FILE                          record the valid sentences until interrupted\n"
    "  survey [--fixes N | --minutes M]  CEP50, CEP95, 2DRMS, mean position, altitude (60 fixes)\n"
    "  ttff --restart hot|warm|cold [--runs N] [--limit S]\n"
    "                                    time to first fix: N runs (1..20, default 5), S s each\n";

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

bool Is(std::string_view arg, std::string_view name) {
  return arg == name ||
         (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

}  // namespace

std::variant<Options, UsageError> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string* target = nullptr;
    std::string_view name;
    if (Is(arg, "--port")) {
      target = &options.port, name = "--port";
    } else if (Is(arg, "--file")) {
      target = &options.epoFile, name = "--file";
    } else if (Is(arg, "--url")) {
      target = &options.epoUrl, name = "--url";
    } else if (Is(arg, "--fixes")) {
      target = &options.fixes, name = "--fixes";
    } else if (Is(arg, "--minutes")) {
      target = &options.minutes, name = "--minutes";
    } else if (Is(arg, "--restart")) {
      target = &options.restart, name = "--restart";
    } else if (Is(arg, "--runs")) {
      target = &options.runs, name = "--runs";
    } else if (Is(arg, "--limit")) {
      target = &options.limit, name = "--limit";
    } else if (Is(arg, "--baud")) {
      auto value = Value(argc, argv, i, "--baud");
      if (auto* wrong = std::get_if<UsageError>(&value)) return *wrong;
      const auto baud = text::WholeNumber(std::get<std::string>(value));
      if (!baud || *baud <= 0) return UsageError{"--baud takes a positive whole number"};
      options.baud = *baud;
      continue;
    } else if (arg == "--json") {
      options.json = true;
      continue;
    } else if (arg == "--raw") {
      options.raw = true;
      continue;
    } else if (arg.starts_with("--") && arg.size() > 2) {
      return UsageError{"unknown option " + std::string(arg)};
    } else {
      options.words.emplace_back(arg);
      continue;
    }
    auto value = Value(argc, argv, i, name);
    if (auto* wrong = std::get_if<UsageError>(&value)) return *wrong;
    *target = std::get<std::string>(value);
    if (target->empty()) return UsageError{std::string(name) + " needs a value"};
  }
  if (options.words.empty()) return UsageError{"no command given"};
  if (!options.epoFile.empty() && !options.epoUrl.empty())
    return UsageError{"epo update takes --file or --url, not both"};
  return options;
}

}  // namespace quelmar::ctl
