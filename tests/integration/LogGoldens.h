#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Colour.h"

namespace quelmar::testing {

// What the window shows after a real receiver log has been replayed up to a checkpoint, kept as
// data beside the log (NAME.log.expected), so a new recording needs no code. A checkpoint says
// what to replay:
//   checkpoint <legend>
//   lines <how many receiver lines, counted from 1 after the "#" header>
//   offset <the computer's standard time east of UTC> h
//   writes <bytes per write to the line, or "all" for the whole replay at once>
// and then what the window shows:
//   <object name of an edit> <its text>           EdDate 2015/04/13
//   <object name of a check box> checked|unchecked
//   memo from line <the first replayed line the memo still shows>
//   sky none                                      no satellite cycle drawn yet, or one line a
//   sat <PRN> <x> <y> <SNR> <colour>              satellite of the cycle drawn last
// Lines starting with "#" before a checkpoint, and "  # " comments at the end of a line, are the
// reader's: regenerating keeps them.

struct SatelliteShown {
  std::string prn;
  double x = 0, y = 0;
  double snr = 0;
  ui::Colour colour;
  friend bool operator==(const SatelliteShown&, const SatelliteShown&) = default;
};

struct WindowShown {
  std::vector<std::pair<std::string, std::string>> controls;  // object name, text or check state
  std::size_t memoFrom = 1;
  std::optional<std::vector<SatelliteShown>> sky;
};

struct Checkpoint {
  std::vector<std::string> preamble;  // the "#" lines before it
  std::string legend;
  std::size_t lines = 0;
  std::chrono::hours offset{0};
  std::size_t writes = 0;  // bytes per write; 0: all at once
  WindowShown shown;
  std::map<std::string, std::string> comments;  // end-of-line comments, by the line's key
};

struct Goldens {
  std::vector<Checkpoint> checkpoints;
  std::vector<std::string> trailer;  // "#" lines after the last checkpoint
};

// Throws std::runtime_error naming the line when the file is not in the form above.
Goldens ReadGoldens(const std::filesystem::path& file);
void WriteGoldens(const std::filesystem::path& file, const Goldens& goldens);

// For a recording without goldens yet: its first line alone, then the whole log in writes of a
// few hundred bytes and in one write at +8 h.
Goldens FirstGoldens(std::size_t logLines);

std::string ColourName(ui::Colour colour);

}  // namespace quelmar::testing
