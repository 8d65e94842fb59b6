#include "decode/FieldTable.h"

#include <algorithm>

namespace quelmar::decode {

std::string_view FieldTable::operator[](std::size_t slot) const {
  if (slot >= kSlots) return {};
  return std::string_view(text_).substr(slots_[slot].offset, slots_[slot].length);
}

void FieldTable::Clear() {
  text_.clear();
  slots_.fill(Span{});
}

void FieldTable::Split(std::string_view sentence) {
  Clear();
  if (sentence.empty()) return;
  text_.assign(sentence);
  const std::string_view text(text_);
  auto store = [&](std::size_t slot, std::size_t from, std::size_t length) {
    if (slot >= kSlots) return;
    slots_[slot] = Span{static_cast<std::uint32_t>(from),
                        static_cast<std::uint32_t>(std::min(length, kMaxFieldLength))};
  };
  std::size_t position = 1;
  std::size_t slot = 0;
  for (;;) {
    const auto comma = text.find(',', position);
    if (comma == std::string_view::npos) break;
    store(slot, position, comma - position);
    position = comma + 1;
    if (++slot >= kSlots) return;
  }
  const auto star = text.find('*', position);
  if (star != std::string_view::npos) store(slot, position, star - position);
}

}  // namespace quelmar::decode
