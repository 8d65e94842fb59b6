#include "CommandAssembler.h"

namespace quelmar::receiver {

std::optional<std::string> CommandAssembler::Push(char byte) {
  if (byte == '$') {
    partial_ = "$";
    inSentence_ = true;
    return std::nullopt;
  }
  if (!inSentence_) return std::nullopt;
  if (byte == '\r' || byte == '\n') {
    inSentence_ = false;
    return std::move(partial_);
  }
  partial_.push_back(byte);
  if (partial_.size() > kLongestSentence) inSentence_ = false;
  return std::nullopt;
}

}  // namespace quelmar::receiver
