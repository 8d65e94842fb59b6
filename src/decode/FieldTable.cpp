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

void FieldTable::Fill(std::size_t from, std::size_t to) {
  slots_[filled_++] = Span{static_cast<std::uint32_t>(from),
                           static_cast<std::uint32_t>(std::min(to - from, kMaxFieldLength))};
}

void FieldTable::Split(std::string_view sentence) {
  Clear();
  if (sentence.empty()) return;
  text_.assign(sentence);
  const char* text = text_.data();
  const std::size_t size = text_.size();
  // Every "," closes a field, found a word at a time; the last field ends at the first "*" after
  // it and stays empty when there is none.
  std::size_t start = 1;
  for (std::size_t at = 1; at < size; at += kWordBytes) {
    for (auto commas = MatchBytes(LoadWord(text, at, size), ','); commas != 0;
         commas &= commas - 1) {
      const std::size_t comma = at + FirstMatch(commas);
      Fill(start, comma);
      start = comma + 1;
      if (filled_ == kSlots) {
        lastField_ = kSlots - 1;
        return;
      }
    }
  }
  lastField_ = filled_;
  for (std::size_t at = start; at < size; at += kWordBytes) {
    if (const auto stars = MatchBytes(LoadWord(text, at, size), '*'); stars != 0) {
      Fill(start, at + FirstMatch(stars));
      return;
    }
  }
}

}  // namespace quelmar::decode
