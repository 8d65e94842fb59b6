// The receive path from bytes to the window: framer, checksum, split, dispatch, decoders and
// refresh into a window that only digests what it is given, over the real receiver logs repeated
// to more than a million sentences, fed in reads of 64 bytes as a 115200-baud port delivers them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <sys/resource.h>

#include "NullUi.h"
#include "link/SentenceFramer.h"
#include "session/Program.h"

namespace {

using namespace quelmar;

constexpr std::size_t kReadSize = 64;
constexpr std::size_t kMinSentences = 1'000'000;

// One pass over both logs, header lines removed.
std::string RecordedStream() {
  std::string stream;
  for (const char* name : {"mt3339.log", "mtk-3301.log"}) {
    std::ifstream in(std::string(QUELMAR_TEST_DATA) + "/" + name, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("#")) stream += line + "\n";
    }
  }
  return stream;
}

void BM_ReceivePath(benchmark::State& state) {
  const std::string pass = RecordedStream();
  const auto perPass = static_cast<std::size_t>(std::count(pass.begin(), pass.end(), '$'));
  const std::size_t passes = (kMinSentences + perPass - 1) / perPass;
  std::size_t sentences = 0;
  std::size_t digest = 0;
  for (auto _ : state) {
    bench::NullUi ui;
    session::Program program(ui, session::Platform{});
    link::SentenceFramer framer;
    for (std::size_t p = 0; p < passes; ++p) {
      for (std::size_t at = 0; at < pass.size(); at += kReadSize) {
        framer.Feed(std::string_view(pass).substr(at, kReadSize), [&](std::string_view s) {
          program.DispatchSentence(s);
          ++sentences;
          return true;
        });
      }
    }
    digest += ui.digest + program.State().texts.time.size();
    benchmark::DoNotOptimize(digest);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(sentences));
  state.counters["sentences_per_pass"] =
      static_cast<double>(sentences) / static_cast<double>(state.iterations());
  state.counters["ns_per_sentence"] = benchmark::Counter(
      static_cast<double>(sentences), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReceivePath)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::cout << "peak resident memory: " << usage.ru_maxrss << " KiB\n";
  return 0;
}
