#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "Options.h"

namespace quelmar::receiver {

struct CommandLine {
  ReceiverOptions receiver;
  int port = 1;              // registered as comN
  bool printDevice = false;  // bare device path and port name, for scripts
  std::optional<std::filesystem::path> makeEpo;
  int days = 7;
  bool help = false;
};

// The options of quelmar-receiver; the reason when they are wrong.
std::variant<CommandLine, std::string> ParseCommandLine(int argc, char** argv);
// Every option with one line each.
std::string HelpText();

}  // namespace quelmar::receiver
