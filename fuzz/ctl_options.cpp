// The command line, its words separated by zero bytes: parsed, its options placed and each
// command's arguments checked as before the port opens. Nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ctl/Commands.h"
#include "ctl/Options.h"

using namespace quelmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = std::freopen("/dev/null", "w", stderr) != nullptr;
  (void)quiet;
  std::vector<std::string> words{"quelmar-ctl"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(std::move(word));
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const auto parsed = ctl::ParseOptions(static_cast<int>(words.size()), argv.data());
  const auto* options = std::get_if<ctl::Options>(&parsed);
  if (!options || options->words.empty()) return 0;
  (void)ctl::MisplacedOption(*options);
  const auto& w = options->words;
  if (w[0] == "set" && w.size() == 3) (void)ctl::CheckSet(*options);
  if (w[0] == "restart" && w.size() == 2) (void)ctl::CheckRestart(*options);
  if (w[0] == "epo" && w.size() == 2) (void)ctl::CheckEpo(*options);
  if (w[0] == "send" && w.size() == 2) (void)ctl::CheckSend(*options);
  if (w[0] == "share" && w.size() == 1) (void)ctl::CheckShare(*options);
  if (w[0] == "survey" && w.size() == 1) (void)ctl::CheckSurvey(*options);
  if (w[0] == "ttff" && w.size() == 1) (void)ctl::CheckTtff(*options);
  return 0;
}
