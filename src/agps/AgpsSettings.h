#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "text/Result.h"

namespace quelmar::agps {

// The assistance server the EPO file comes from, and the account on it; or, when `url` is set,
// the address of the file itself (ftp, ftps, http or https). The account goes to that server
// only: a URL is fetched with the account written in it, or none.
struct AgpsSettings {
  std::string server;  // host name or address, an IPv6 one without brackets
  int port = 21;
  std::string user;
  std::string password;
  std::string url;
};

// Where the settings file is looked for: the user's own first, then the one installed with the
// program (which carries no password).
struct AgpsSettingsFiles {
  std::filesystem::path user;
  std::filesystem::path installed;
};

// The user's file: $XDG_CONFIG_HOME/quelmar/agps.conf, or ~/.config/quelmar/agps.conf.
std::filesystem::path UserAgpsSettingsFile();
// The one installed beside the running program: <prefix>/bin/quelmar finds
// <prefix>/share/quelmar/agps.conf. Empty when the program's own path cannot be read.
std::filesystem::path InstalledAgpsSettingsFile();

// Reads "server=host[:port]" (or "[IPv6]:port"), "url=", "user=" and "password=" lines (server=
// or url= needed); a "#" at the start of a line or after white space starts a comment. A user file
// that holds a password, or a url= with an account in it, is refused when group or others may
// read or change it. Fails with the reason when no usable file is found.
Result<AgpsSettings> LoadAgpsSettings(const AgpsSettingsFiles& files);

}  // namespace quelmar::agps
