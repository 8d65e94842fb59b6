#include "agps/AgpsSettings.h"

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

#include "text/NumberText.h"
#include "ui/Error.h"

namespace quelmar::agps {
namespace fs = std::filesystem;

namespace {

constexpr const char* kUnusable = "The assistance-server settings cannot be used.";

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t\r");
  const auto last = text.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

AgpsSettings Parse(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw Error(kUnusable, file.string() + ": cannot be read");
  AgpsSettings settings;
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    if (key == "server") {
      const auto colon = value.rfind(':');
      settings.server = value.substr(0, colon);
      if (colon != std::string::npos) {
        const auto port = text::WholeNumber(value.substr(colon + 1));
        if (!port || *port <= 0 || *port > 65535)
          throw Error(kUnusable, file.string() + ": bad port in server=");
        settings.port = *port;
      }
    } else if (key == "user") {
      settings.user = value;
    } else if (key == "password") {
      settings.password = value;
    }
  }
  if (settings.server.empty()) throw Error(kUnusable, file.string() + ": no server= line");
  return settings;
}

}  // namespace

fs::path UserAgpsSettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return fs::path(config) / "quelmar" / "agps.conf";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "") / ".config" / "quelmar" / "agps.conf";
}

AgpsSettings LoadAgpsSettings(const AgpsSettingsFiles& files) {
  struct stat status {};
  if (!files.user.empty() && ::stat(files.user.c_str(), &status) == 0) {
    if (status.st_mode & (S_IRWXG | S_IRWXO)) {
      throw Error(kUnusable, files.user.string() +
                                 " holds a password but other users may read it; make it private "
                                 "with: chmod 600 " +
                                 files.user.string());
    }
    return Parse(files.user);
  }
  if (!files.installed.empty() && fs::exists(files.installed)) return Parse(files.installed);
  throw Error(kUnusable, "no settings file: write one at " + files.user.string());
}

}  // namespace quelmar::agps
