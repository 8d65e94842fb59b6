// Any bytes as a replay file for the virtual receiver, played to its end at the recorded pauses
// and at a fixed rate, and a few rounds as a loop: every line it sends is a recorded line, in
// the file's order, with its line end; the times it gives never go back and stay finite.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Replay.h"

using quelmar::receiver::Replay;

namespace {

// The lines a replay must send, counted here on their own: split after each "\n" (a last line
// without one gets CR LF), and neither "#" headers nor lines of only CR and LF.
std::vector<std::string> ExpectedLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string line(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1));
    bytes.remove_prefix(line.size());
    if (end == std::string_view::npos) line += "\r\n";
    if (line[0] != '#' && line.find_first_not_of("\r\n") != std::string::npos)
      lines.push_back(std::move(line));
  }
  return lines;
}

// The lines sent in `rounds` passes over the groups (one for a replay without loop).
std::vector<std::string> Play(Replay& replay, std::size_t limit) {
  std::vector<std::string> sent;
  double last = 0;
  while (const std::optional<double> due = replay.NextDue()) {
    if (!std::isfinite(*due) || *due < last) std::abort();
    last = *due;
    const std::vector<std::string> lines = replay.Due(*due);
    if (lines.empty()) std::abort();  // a group is due and sends nothing
    sent.insert(sent.end(), lines.begin(), lines.end());
    if (sent.size() >= limit) break;
  }
  return sent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int file = memfd_create("replay", 0);
  if (file < 0 || ftruncate(file, 0) != 0 ||
      pwrite(file, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  const std::string path = "/proc/self/fd/" + std::to_string(file);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> expected = ExpectedLines(bytes);

  for (const double rate : {0.0, 5.0}) {
    std::string error;
    std::optional<Replay> once = Replay::Load(path, rate, false, error);
    if (once.has_value() == expected.empty() || once.has_value() == !error.empty()) std::abort();
    if (!once) return 0;
    if (Play(*once, expected.size() + 1) != expected) std::abort();

    // Looped, it sends the same lines again and again.
    std::optional<Replay> looped = Replay::Load(path, rate, true, error);
    const std::vector<std::string> sent = Play(*looped, 3 * expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
      if (sent[i] != expected[i % expected.size()]) std::abort();
  }
  return 0;
}
