#include "agps/AgpsSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "agps/DownloadUrl.h"
#include "text/NumberText.h"
#include "text/Result.h"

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

bool IsFetchableUrl(const std::string& url) {
  for (const char* scheme : {"ftp://", "ftps://", "http://", "https://"}) {
    const std::string_view prefix(scheme);
    if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

constexpr off_t kLargestSettingsFile = 64 * 1024;

struct SettingsText {
  std::string text;
  mode_t mode;
};

// The file's text, or nothing when there is no such file. It is opened without blocking and
// checked on the opened descriptor, so neither a FIFO (whose open would wait for a writer) nor
// a huge file (which would take long to read) can hold the window; both are refused.
Result<std::optional<SettingsText>> ReadSettingsFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return std::optional<SettingsText>();
  if (fd < 0) return Failure{kUnusable, file.string() + ": " + std::strerror(errno)};
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) return Failure{kUnusable, file.string() + ": cannot be read"};
  if (!S_ISREG(status.st_mode)) return Failure{kUnusable, file.string() + ": not a regular file"};
  if (status.st_size > kLargestSettingsFile)
    return Failure{kUnusable, file.string() + ": larger than 64 KB, so no settings file"};
  SettingsText settings{std::string(static_cast<std::size_t>(status.st_size), '\0'),
                        status.st_mode};
  std::size_t got = 0;
  while (got < settings.text.size()) {
    const auto n = ::read(fd, settings.text.data() + got, settings.text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure{kUnusable, file.string() + ": " + std::strerror(errno)};
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  settings.text.resize(got);
  return std::optional(std::move(settings));
}

// "host", "host:port", "[v6]", "[v6]:port" or a bare IPv6 address ("::1", without a port). The
// host is kept without brackets.
bool ReadServer(const std::string& value, AgpsSettings& settings) {
  std::string host = value;
  std::optional<std::string> port;
  if (value.starts_with('[')) {
    const auto close = value.find(']');
    if (close == std::string::npos) return false;
    host = value.substr(1, close - 1);
    const std::string rest = value.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return false;
    if (!rest.empty()) port = rest.substr(1);
  } else if (std::count(value.begin(), value.end(), ':') == 1) {
    const auto colon = value.find(':');
    host = value.substr(0, colon);
    port = value.substr(colon + 1);
  }
  if (host.empty()) return false;
  settings.server = host;
  if (!port) return true;
  const auto number = text::WholeNumber(*port);
  if (!number || *number <= 0 || *number > 65535) return false;
  settings.port = *number;
  return true;
}

Result<AgpsSettings> Parse(const fs::path& file, const std::string& text) {
  std::istringstream in(text);
  AgpsSettings settings;
  for (std::string line; std::getline(in, line);) {
    line = Trim(WithoutComment(line));
    if (line.empty()) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    if (key == "server") {
      if (!ReadServer(value, settings))
        return Failure{kUnusable, file.string() + ": server= takes host, host:port or [IPv6]:port"};
    } else if (key == "url") {
      if (!IsFetchableUrl(value))
        return Failure{kUnusable,
                       file.string() + ": url= takes an ftp, ftps, http or https address"};
      settings.url = value;
    } else if (key == "user") {
      settings.user = value;
    } else if (key == "password") {
      settings.password = value;
    }
  }
  if (settings.server.empty() && settings.url.empty())
    return Failure{kUnusable, file.string() + ": no server= or url= line"};
  return settings;
}

// A password, or an address with an account in it, is for the user alone: refused when other
// users may read the file (and learn it) or change it (and send it to a server of their own).
Result<> RefuseExposedPassword(const fs::path& file, mode_t mode, const AgpsSettings& settings) {
  if (settings.password.empty() && !HasUserInfo(settings.url)) return {};
  const bool read = mode & (S_IRGRP | S_IROTH);
  const bool changed = mode & (S_IWGRP | S_IWOTH);
  if (!read && !changed) return {};
  const char* exposure = read && changed ? "read and change" : read ? "read" : "change";
  return Failure{kUnusable, file.string() + " holds a password but other users may " + exposure +
                                " it; make it private with: chmod 600 " + file.string()};
}

}  // namespace

fs::path UserAgpsSettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return fs::path(config) / "quelmar" / "agps.conf";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "") / ".config" / "quelmar" / "agps.conf";
}

fs::path InstalledAgpsSettingsFile() {
  std::error_code error;
  const auto program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path()
               : program.parent_path().parent_path() / "share" / "quelmar" / "agps.conf";
}

Result<AgpsSettings> LoadAgpsSettings(const AgpsSettingsFiles& files) {
  if (!files.user.empty()) {
    const auto user = ReadSettingsFile(files.user);
    if (!user) return user.error();
    if (*user) {
      auto settings = Parse(files.user, (*user)->text);
      if (!settings) return settings;
      if (const auto kept = RefuseExposedPassword(files.user, (*user)->mode, *settings); !kept)
        return kept.error();
      return settings;
    }
  }
  if (!files.installed.empty()) {
    const auto installed = ReadSettingsFile(files.installed);
    if (!installed) return installed.error();
    if (*installed) return Parse(files.installed, (*installed)->text);
  }
  return Failure{kUnusable, "no settings file: write one at " + files.user.string()};
}

}  // namespace quelmar::agps
