// The receive path from bytes to the window: framer, checksum, split, dispatch, decoders and
// refresh into a window that only digests what it is given, over receiver output repeated to
// more than a million sentences (or --sentences), fed in reads of 64 bytes as a 115200-baud port
// delivers them. The window's frames end every 40 ms of that line's bytes, as the real window
// paints, and the program's steady clock follows the line too: each read takes the time its bytes
// take at 115200 baud, so a source that stops sending leaves the sky as on a real port. With
// --host-clock the program reads the host's clock instead, which barely moves over a run: every
// source ever heard stays, and joined recordings pile up into a sky no receiver shows.
//
//   bench_receive_path [--repeats N] [--sentences N] [--host-clock] [INPUT]...
//
// An INPUT is a file of receiver output, or several joined by "+" into one stream; lines that
// start with "#" are left out. Without any, the two MTK recordings of tests/data, joined. Each
// input gets a line: its sentences and satellite blocks (GSV), the systems its GSV names, its
// ns per sentence and per satellite block, the bytes per second of a plain XOR checksum pass over
// the same bytes as the floor, and the path's time over the floor's. Times are the fastest of
// the repeats, as the machine is shared.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "NullUi.h"
#include "link/SentenceFramer.h"
#include "session/Program.h"

namespace {

using namespace quelmar;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadSize = 64;
constexpr std::size_t kFrameBytes = 11520 * 40 / 1000;  // 40 ms of a 115200-baud line
// What one read takes on the line: ten bits a byte.
constexpr auto kReadTime = std::chrono::microseconds(kReadSize * 10 * 1'000'000 / 115200);
std::size_t minSentences = 1'000'000;
bool hostClock = false;

struct Input {
  std::string name;
  std::string stream;  // one pass
  std::size_t sentences = 0;
  std::size_t satellites = 0;  // GSV blocks of one pass
  std::set<std::string> systems;
};

Input Load(const std::string& name) {
  Input input;
  input.name = name;
  std::size_t from = 0;
  while (from <= name.size()) {
    const std::size_t plus = std::min(name.find('+', from), name.size());
    const std::string path = name.substr(from, plus - from);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << "bench_receive_path: cannot read " << path << "\n";
      std::exit(2);
    }
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("#")) continue;
      input.stream += line + "\n";
      if (line.size() > 6 && line.compare(3, 3, "GSV") == 0 && line[0] == '$') {
        input.systems.insert(line.substr(1, 2));
        const auto fields = static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
        input.satellites += fields >= 7 ? (fields - 3) / 4 : 0;
      }
    }
    from = plus + 1;
  }
  input.sentences =
      static_cast<std::size_t>(std::count(input.stream.begin(), input.stream.end(), '$'));
  if (input.sentences == 0) {
    std::cerr << "bench_receive_path: no sentence in " << name << "\n";
    std::exit(2);
  }
  return input;
}

std::size_t Passes(const Input& input) {
  return (minSentences + input.sentences - 1) / input.sentences;
}

// Nanoseconds for the whole repeated stream through the program. Not inlined, so that an
// instruction count (callgrind) shows the path and the floor apart.
[[gnu::noinline]] double ReceivePath(const Input& input, std::size_t& digest) {
  const auto begun = Clock::now();
  bench::NullUi ui;
  Clock::time_point line{};
  session::Platform platform;
  if (!hostClock) platform.host.monotonic = [&line] { return line; };
  session::Program program(ui, platform);
  link::SentenceFramer framer;
  std::size_t sinceFrame = 0;
  for (std::size_t p = Passes(input); p > 0; --p) {
    const std::string_view pass(input.stream);
    for (std::size_t at = 0; at < pass.size(); at += kReadSize) {
      framer.Feed(pass.substr(at, kReadSize), [&](std::string_view s) {
        program.DispatchSentence(s);
        return true;
      });
      line += kReadTime;
      sinceFrame += kReadSize;
      if (sinceFrame >= kFrameBytes) {
        ui.EndFrame();
        sinceFrame = 0;
      }
    }
  }
  ui.EndFrame();
  digest += ui.digest + program.State().texts.time.size();
  return std::chrono::duration<double, std::nano>(Clock::now() - begun).count();
}

// The floor: the exclusive-or of the bytes between each "$" and "*", nothing else. Aligned, so
// that where the linker puts it does not move its loop across a fetch boundary from one build to
// the next: the same loop ran 9 % slower in one of two builds otherwise.
[[gnu::noinline, gnu::aligned(64)]] double XorFloor(const Input& input, std::size_t& digest) {
  const auto begun = Clock::now();
  unsigned sum = 0;
  bool inBody = false;
  for (std::size_t p = Passes(input); p > 0; --p) {
    for (const char c : input.stream) {
      if (c == '$') {
        digest += sum;
        sum = 0;
        inBody = true;
      } else if (c == '*') {
        inBody = false;
      } else if (inBody) {
        sum ^= static_cast<unsigned char>(c);
      }
    }
  }
  digest += sum;
  return std::chrono::duration<double, std::nano>(Clock::now() - begun).count();
}

}  // namespace

int main(int argc, char** argv) {
  int repeats = 5;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--repeats" && i + 1 < argc) {
      repeats = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--host-clock") {
      hostClock = true;
    } else if (arg == "--sentences" && i + 1 < argc) {
      minSentences = static_cast<std::size_t>(std::max(1L, std::atol(argv[++i])));
    } else {
      names.push_back(arg);
    }
  }
  if (names.empty()) {
    const std::string data = QUELMAR_TEST_DATA;
    names.push_back(data + "/mt3339.log+" + data + "/mtk-3301.log");
  }
  std::size_t digest = 0;
  std::printf("%-10s %9s %9s %-12s %9s %9s %9s %7s  %s\n", "kind", "sentences", "sat/pass",
              "systems", "ns/sent", "ns/sat", "xor MB/s", "x xor", "input");
  for (const std::string& name : names) {
    const Input input = Load(name);
    double path = 1e300, floor = 1e300;
    for (int r = 0; r < repeats; ++r) {
      path = std::min(path, ReceivePath(input, digest));
      floor = std::min(floor, XorFloor(input, digest));
    }
    const auto passes = static_cast<double>(Passes(input));
    const double sentences = passes * static_cast<double>(input.sentences);
    const double satellites = passes * static_cast<double>(input.satellites);
    std::string systems;
    for (const std::string& s : input.systems) systems += (systems.empty() ? "" : ",") + s;
    const bool gpsOnly = input.systems.size() == 1 && *input.systems.begin() == "GP";
    std::printf("%-10s %9.0f %9zu %-12s %9.1f %9.1f %9.0f %7.2f  %s\n",
                gpsOnly ? "gps-only" : "multi", sentences, input.satellites,
                systems.empty() ? "-" : systems.c_str(), path / sentences,
                satellites > 0 ? path / satellites : 0.0,
                passes * static_cast<double>(input.stream.size()) / floor * 1e3, path / floor,
                name.c_str());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %ld KiB (digest %zu)\n", usage.ru_maxrss, digest % 10);
  return 0;
}
