#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ui/Result.h"

namespace quelmar::agps {

// The assistance server the EPO file comes from, and the account on it.
struct AgpsSettings {
  std::string server;  // host name or address
  int port = 21;
  std::string user;
  std::string password;
};

// Where the settings file is looked for: the user's own first, then the one installed with the
// program (which carries no password).
struct AgpsSettingsFiles {
  std::filesystem::path user;
  std::filesystem::path installed;
};

// The user's file: $XDG_CONFIG_HOME/quelmar/agps.conf, or ~/.config/quelmar/agps.conf.
std::filesystem::path UserAgpsSettingsFile();

// Reads "server=host[:port]", "user=" and "password=" lines; a "#" at the start of a line or after
// white space starts a comment. A user file that holds a password is refused when group or others
// may read or change it. Fails with the reason when no usable file is found.
Result<AgpsSettings> LoadAgpsSettings(const AgpsSettingsFiles& files);

}  // namespace quelmar::agps
