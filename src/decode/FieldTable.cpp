#include "decode/FieldTable.h"

#include <algorithm>

#include "text/ByteWords.h"

namespace quelmar::decode {

using text::FirstMatch;
using text::kWordBytes;
using text::LoadWord;
using text::MatchBytes;

void FieldTable::Clear() {
  text_.clear();
  filled_ = 0;
  lastField_ = 0;
}

void FieldTable::Split(std::string_view sentence) {
  Clear();
  if (sentence.empty()) return;
  text_.assign(sentence);
  const char* text = text_.data();
  const std::size_t size = text_.size();
  std::size_t filled = 0;
  const auto fill = [&](std::size_t from, std::size_t to) {
    slots_[filled++] = Span{static_cast<std::uint32_t>(from),
                            static_cast<std::uint32_t>(std::min(to - from, kMaxFieldLength))};
  };
  // Every "," closes a field, found a word at a time; the last field ends at the first "*" after
  // it and stays empty when there is none.
  std::size_t start = 1;
  for (std::size_t at = 1; at < size && filled < kSlots; at += kWordBytes) {
    for (auto commas = MatchBytes(LoadWord(text, at, size), ','); commas != 0 && filled < kSlots;
         commas &= commas - 1) {
      const std::size_t comma = at + FirstMatch(commas);
      fill(start, comma);
      start = comma + 1;
    }
  }
  if (filled == kSlots) {
    filled_ = filled;
    lastField_ = kSlots - 1;
    return;
  }
  lastField_ = filled;
  for (std::size_t at = start; at < size; at += kWordBytes) {
    if (const auto stars = MatchBytes(LoadWord(text, at, size), '*'); stars != 0) {
      fill(start, at + FirstMatch(stars));
      break;
    }
  }
  filled_ = filled;
}

}  // namespace quelmar::decode
