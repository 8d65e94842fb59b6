#pragma once

#include <optional>
#include <string>

namespace quelmar::receiver {

// Cuts the host's bytes into command sentences: from a "$" to the line end. A "$" starts over;
// a sentence longer than a receiver's command buffer is thrown away.
class CommandAssembler {
 public:
  static constexpr std::size_t kLongestSentence = 255;

  // The sentence, without its line end, when `byte` completes one.
  std::optional<std::string> Push(char byte);

 private:
  std::string partial_;
  bool inSentence_ = false;
};

}  // namespace quelmar::receiver
