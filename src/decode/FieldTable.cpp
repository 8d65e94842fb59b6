#include "decode/FieldTable.h"

#include <algorithm>

namespace quelmar::decode {

void FieldTable::Clear() {
  text_.clear();
  slots_.fill(Span{});
  lastField_ = 0;
}

void FieldTable::Split(std::string_view sentence) {
  Clear();
  if (sentence.empty()) return;
  text_.assign(sentence);
  const char* text = text_.data();
  const std::size_t size = text_.size();
  auto store = [&](std::size_t slot, std::size_t from, std::size_t to) {
    slots_[slot] = Span{static_cast<std::uint32_t>(from),
                        static_cast<std::uint32_t>(std::min(to - from, kMaxFieldLength))};
  };
  // One pass: every "," closes a field; the last one ends at the first "*" after it.
  std::size_t slot = 0;
  std::size_t start = 1;
  for (std::size_t i = 1; i < size; ++i) {
    if (text[i] != ',') continue;
    store(slot, start, i);
    start = i + 1;
    if (++slot == kSlots) {
      lastField_ = kSlots - 1;
      return;
    }
  }
  lastField_ = slot;
  for (std::size_t i = start; i < size; ++i) {
    if (text[i] == '*') {
      store(slot, start, i);
      return;
    }
  }
}

}  // namespace quelmar::decode
