/*
 * Turns golden files into Checkpoint records and back, so that a file read and then written again
 * keeps its comments. ReadGoldens splits off the "#" lines and end-of-line comments and hands what
 * is left to Reader::Take, which fills the newest checkpoint; WriteGoldens prints the same line
 * forms, with ShownLines making those for the window. Both sides look up an end-of-line comment by
 * KeyOf of its line, so it finds its place again even when the values on that line have changed.
 */
#include "LogGoldens.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ui/Control.h"

namespace quelmar::testing {
namespace {

// The two spaces before the "#" tell a comment from a colour: in "sat 03 1 2 30 #FF8000" a single
// space stands there, so the line is left whole.
constexpr std::string_view kCommentMark = "  # ";

const std::pair<const char*, ui::Colour> kColourNames[] = {
    {"black", ui::kBlack}, {"red", ui::kRed}, {"blue", ui::kBlue}, {"silver", ui::kSilver}};

ui::Colour ColourNamed(const std::string& name) {
  for (const auto& [known, colour] : kColourNames) {
    if (name == known) return colour;
  }
  unsigned r = 0, g = 0, b = 0;
  if (std::sscanf(name.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3)
    throw std::runtime_error("no colour " + name);
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// "sat 03 ..." is keyed by its PRN, every other line by its first word.
std::string KeyOf(const std::string& line) {
  std::istringstream words(line);
  std::string first, second;
  words >> first >> second;
  // With "sat" alone as the key, the satellites of a checkpoint would share one entry in its
  // comments map.
  return first == "sat" ? first + " " + second : first;
}

std::string Rest(const std::string& line, std::string_view word) {
  return line.size() > word.size() ? line.substr(word.size() + 1) : std::string();
}

struct Reader {
  const std::filesystem::path& file;
  int number = 0;

  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + why);
  }

  void Take(const std::string& line, Checkpoint& at) const {
    const std::string key = KeyOf(line);
    if (key == "lines") {
      at.lines = std::stoul(Rest(line, key));
    } else if (key == "offset") {
      // stoi stops at the space, so "8 h" gives 8.
      at.offset = std::chrono::hours(std::stoi(Rest(line, key)));
    } else if (key == "writes") {
      const std::string writes = Rest(line, key);
      at.writes = writes == "all" ? 0 : std::stoul(writes);
    } else if (key == "memo") {
      if (std::sscanf(line.c_str(), "memo from line %zu", &at.shown.memoFrom) != 1) Fail(line);
    } else if (key == "sky") {
      if (line != "sky none") Fail("sky is none or a list of sat lines");
    } else if (key.starts_with("sat ")) {
      SatelliteShown sat;
      char prn[16] = {}, colour[16] = {};
      if (std::sscanf(line.c_str(), "sat %15s %lf %lf %lf %15s", prn, &sat.x, &sat.y, &sat.snr,
                      colour) != 5)
        Fail("sat PRN x y SNR colour");
      sat.prn = prn;
      sat.colour = ColourNamed(colour);
      // The first sat line creates the list; until then the optional has no value, which is also
      // how "sky none" is kept.
      if (!at.shown.sky) at.shown.sky.emplace();
      at.shown.sky->push_back(sat);
    } else if (ui::ControlByName(key)) {
      at.shown.controls.emplace_back(key, Rest(line, key));
    } else {
      Fail("not a checkpoint line: " + line);
    }
  }
};

std::string Number(double value) {
  char text[32];
  // Three decimals put a point in the text, so stripping zeros stops there and 300 keeps its own:
  // "300.000" becomes "300." and then "300". A tiny negative such as -0.0001 goes through "-0.000"
  // to "-0", which is written as "0".
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::vector<std::string> ShownLines(const WindowShown& shown) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : shown.controls)
    lines.push_back(value.empty() ? name : name + " " + value);
  lines.push_back("memo from line " + std::to_string(shown.memoFrom));
  if (!shown.sky) lines.push_back("sky none");
  for (const SatelliteShown& sat : shown.sky.value_or(std::vector<SatelliteShown>{})) {
    lines.push_back("sat " + sat.prn + " " + Number(sat.x) + " " + Number(sat.y) + " " +
                    Number(sat.snr) + " " + ColourName(sat.colour));
  }
  return lines;
}

}  // namespace

std::string ColourName(ui::Colour colour) {
  for (const auto& [name, known] : kColourNames) {
    if (colour == known) return name;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
  return hex;
}

Goldens ReadGoldens(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  Goldens goldens;
  Reader reader{file};
  std::vector<std::string> comments;
  for (std::string line; std::getline(in, line);) {
    ++reader.number;
    if (line.starts_with('#')) {
      comments.push_back(line);
      continue;
    }
    std::string comment;
    if (const auto mark = line.find(kCommentMark); mark != std::string::npos) {
      comment = line.substr(mark + kCommentMark.size());
      line.erase(mark);
    }
    if (line.empty()) {
      // A blank line is kept only once a "#" line has come before it. WriteGoldens puts its own
      // after each checkpoint, and keeping those as well would add one at each regeneration.
      if (!comments.empty()) comments.emplace_back();
      continue;
    }
    if (line.starts_with("checkpoint ")) {
      Checkpoint& at = goldens.checkpoints.emplace_back();
      at.preamble = std::move(comments);
      at.legend = Rest(line, "checkpoint");
      comments.clear();
    } else if (goldens.checkpoints.empty()) {
      reader.Fail("a checkpoint comes first");
    } else {
      reader.Take(line, goldens.checkpoints.back());
    }
    // Done after the line was handled, so back() is the checkpoint it belongs to, even one that
    // this line has just opened.
    if (!comment.empty()) goldens.checkpoints.back().comments[KeyOf(line)] = comment;
  }
  goldens.trailer = std::move(comments);
  return goldens;
}

void WriteGoldens(const std::filesystem::path& file, const Goldens& goldens) {
  std::ofstream out(file, std::ios::trunc);
  const auto write = [&](const Checkpoint& at, const std::string& line) {
    out << line;
    if (const auto comment = at.comments.find(KeyOf(line)); comment != at.comments.end())
      out << kCommentMark << comment->second;
    out << '\n';
  };
  for (const Checkpoint& at : goldens.checkpoints) {
    for (const std::string& comment : at.preamble) out << comment << '\n';
    write(at, "checkpoint " + at.legend);
    write(at, "lines " + std::to_string(at.lines));
    write(at, "offset " + std::to_string(at.offset.count()) + " h");
    write(at, "writes " + (at.writes == 0 ? std::string("all") : std::to_string(at.writes)));
    for (const std::string& line : ShownLines(at.shown)) write(at, line);
    out << '\n';
  }
  for (const std::string& comment : goldens.trailer) out << comment << '\n';
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

// Sets only what to replay; what the window shows is filled in after the replay. At 7 bytes a
// write, a 69-byte line and its closing "$" arrive in ten pieces, while 0 sends everything at
// once.
Goldens FirstGoldens(std::size_t logLines) {
  Goldens goldens;
  const auto add = [&](const char* legend, std::size_t lines, int offset, std::size_t writes) {
    Checkpoint& at = goldens.checkpoints.emplace_back();
    at.legend = legend;
    at.lines = lines;
    at.offset = std::chrono::hours(offset);
    at.writes = writes;
  };
  add("first line alone", 1, 0, 7);
  add("whole log", logLines, 0, 333);
  add("whole log in one write, +8 h", logLines, 8, 0);
  return goldens;
}

}  // namespace quelmar::testing
