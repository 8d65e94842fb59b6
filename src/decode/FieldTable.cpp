#include "decode/FieldTable.h"

#include <algorithm>
#include <cstring>

#include "text/ByteWords.h"

namespace quelmar::decode {

using text::FirstMatch;
using text::kWordBytes;
using text::LoadWholeWord;
using text::MatchBytes;

void FieldTable::Clear() {
  filled_ = 0;
  lastField_ = 0;
}

void FieldTable::Split(std::string_view sentence) {
  Clear();
  if (sentence.empty()) return;
  // Zero bytes after the text let every scan load whole words: they are neither "," nor "*".
  // What lies past them is left from earlier sentences and never read.
  const std::size_t size = sentence.size();
  if (text_.size() < size + kWordBytes) text_.resize(size + kWordBytes);
  char* text = text_.data();
  std::memcpy(text, sentence.data(), size);
  std::memset(text + size, 0, kWordBytes);
  std::size_t filled = 0;
  // Every "," closes a field, found a word at a time; the table is tested once a word, as the
  // slots go on far enough for a word's commas.
  std::size_t start = 1;
  for (std::size_t at = 1; at < size && filled < kSlots; at += kWordBytes) {
    for (auto commas = MatchBytes(LoadWholeWord(text + at), ','); commas != 0;
         commas &= commas - 1) {
      const std::size_t comma = at + FirstMatch(commas);
      slots_[filled++] =
          Span{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(comma - start)};
      start = comma + 1;
    }
  }
  if (filled >= kSlots) {
    filled = kSlots;
    lastField_ = kSlots - 1;
  } else {
    // The last field ends at the first "*" after it and stays empty when there is none.
    lastField_ = filled;
    for (std::size_t at = start; at < size; at += kWordBytes) {
      if (const auto stars = MatchBytes(LoadWholeWord(text + at), '*'); stars != 0) {
        const std::size_t star = at + FirstMatch(stars);
        slots_[filled++] =
            Span{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(star - start)};
        break;
      }
    }
  }
  filled_ = filled;
  if (size > kMaxFieldLength) {
    for (std::size_t slot = 0; slot < filled; ++slot)
      slots_[slot].length = std::min<std::uint32_t>(slots_[slot].length, kMaxFieldLength);
  }
}

}  // namespace quelmar::decode
