#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quelmar::ctl {

// The command line: quelmar-ctl [--port ComN|DEVICE] [--baud N] [--json] COMMAND ARGUMENT...
struct Options {
  std::string port = "Com1";
  std::int64_t baud = 115200;
  bool baudAuto = false;  // --baud auto: search the rate the receiver talks at
  bool json = false;
  bool raw = false;  // watch: the valid sentences instead of fix lines
  std::string epoFile;
  std::string epoUrl;
  std::optional<double> wait;  // send: seconds to gather replies
  std::string listen;          // share: ADDR:PORT
  bool pty = false;            // share: a pseudo-terminal too
  bool allowCommands = false;  // share: clients' PMTK sentences go to the receiver
  bool help = false;
  bool version = false;
  // survey and ttff: their own options as given, read by the command
  std::string fixes, minutes, restart, runs, limit;
  std::vector<std::string> words;  // the command and its arguments
};

// What is wrong with the command line, for the usage message.
struct UsageError {
  std::string reason;
};

std::variant<Options, UsageError> ParseOptions(int argc, char** argv);

extern const char* const kUsage;

// One line on stderr naming what is wrong and where the usage is; returns the bad-usage status.
int BadUsage(const std::string& reason);

// The options that belong to one command only, given with another: the first one's name.
std::optional<std::string> MisplacedOption(const Options& options);

}  // namespace quelmar::ctl
