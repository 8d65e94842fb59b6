#include "link/PortHolders.h"

#include <fstream>
#include <optional>
#include <string_view>

#include "text/NumberText.h"

#include <unistd.h>

namespace quelmar::link {
namespace fs = std::filesystem;

namespace {

// The pseudo-terminal number of /dev/pts/N.
std::optional<std::int64_t> PtsNumber(const fs::path& device) {
  if (device.parent_path() != "/dev/pts") return std::nullopt;
  const std::string name = device.filename().string();
  const auto number = text::ScanInteger(name);
  if (!number || std::to_string(*number) != name) return std::nullopt;
  return number;
}

// The pseudo-terminal whose master the descriptor is ("tty-index" of its fdinfo).
std::optional<std::int64_t> MasterIndex(const fs::path& process, const fs::path& fd) {
  std::ifstream info(process / "fdinfo" / fd.filename());
  constexpr std::string_view kKey = "tty-index:";
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with(kKey))
      return text::ScanInteger(std::string_view(line).substr(kKey.size()));
  }
  return std::nullopt;
}

}  // namespace

std::vector<PortHolder> OtherHolders(const fs::path& device, const fs::path& proc) {
  std::error_code error;
  const fs::path opened = fs::canonical(device, error);
  const fs::path path = error ? device : opened;  // as the descriptors' links name it
  const std::string self = std::to_string(::getpid());
  const auto pts = PtsNumber(path);
  std::vector<PortHolder> holders;
  for (const auto& process : fs::directory_iterator(proc, error)) {
    const std::string pid = process.path().filename().string();
    const auto number = text::ScanInteger(pid);
    if (!number || std::to_string(*number) != pid || pid == self) continue;
    bool holds = false, isLineEnd = false;
    std::error_code unseen;  // another user's process, or one that ended while looked at
    for (const auto& fd : fs::directory_iterator(process.path() / "fd", unseen)) {
      std::error_code unreadable;
      const fs::path target = fs::read_symlink(fd.path(), unreadable);
      if (target == path) holds = true;
      if (pts && target == "/dev/ptmx" && MasterIndex(process.path(), fd.path()) == pts)
        isLineEnd = true;
    }
    if (!holds || isLineEnd) continue;
    std::ifstream comm(process.path() / "comm");
    std::string name;
    std::getline(comm, name);
    holders.push_back({static_cast<int>(*number), name});
  }
  return holders;
}

std::string HoldersText(const fs::path& device, const std::vector<PortHolder>& holders) {
  std::string text = device.string() + " is open in ";
  for (std::size_t i = 0; i < holders.size(); ++i) {
    if (i > 0) text += ", ";
    text += holders[i].name + " (pid " + std::to_string(holders[i].pid) + ")";
  }
  return text;
}

}  // namespace quelmar::link
