#include "agps/AgpsSettings.h"

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

#include "decode/NumberText.h"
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

// A "#" at the start of a line or after white space begins a comment; one inside a value
// ("pass#word") belongs to it.
std::string WithoutComment(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  }
  return line;
}

AgpsSettings Parse(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw Error(kUnusable, file.string() + ": cannot be read");
  AgpsSettings settings;
  for (std::string line; std::getline(in, line);) {
    line = Trim(WithoutComment(line));
    if (line.empty()) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    if (key == "server") {
      const auto colon = value.rfind(':');
      settings.server = value.substr(0, colon);
      if (colon != std::string::npos) {
        const auto port = decode::WholeNumber(value.substr(colon + 1));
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

// A password is for the user alone: refused when other users may read the file (and learn it) or
// change it (and send it to a server of their own).
void RefuseExposedPassword(const fs::path& file, mode_t mode, const AgpsSettings& settings) {
  if (settings.password.empty()) return;
  const bool read = mode & (S_IRGRP | S_IROTH);
  const bool changed = mode & (S_IWGRP | S_IWOTH);
  if (!read && !changed) return;
  const char* exposure = read && changed ? "read and change" : read ? "read" : "change";
  throw Error(kUnusable, file.string() + " holds a password but other users may " + exposure +
                             " it; make it private with: chmod 600 " + file.string());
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
    AgpsSettings settings = Parse(files.user);
    RefuseExposedPassword(files.user, status.st_mode, settings);
    return settings;
  }
  if (!files.installed.empty() && fs::exists(files.installed)) return Parse(files.installed);
  throw Error(kUnusable, "no settings file: write one at " + files.user.string());
}

}  // namespace quelmar::agps
