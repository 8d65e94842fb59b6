#include "decode/FieldTable.h"

#include <algorithm>
#include <bit>

#include "text/ByteWords.h"

namespace quelmar::decode {

using text::BlockMatches;
using text::FirstInBlock;
using text::kBlockBytes;
using text::LoadBlock;

void FieldTable::SplitLoaded() {
  const std::size_t size = size_;
  if (size == 0) return;
  // What lies past the zeros after the text is left from earlier sentences and never read.
  const char* text = text_.data();
  std::size_t filled = 0;
  // Every "," closes a field, found a block at a time; the table is tested once a block, as the
  // slots go on far enough for a block's commas.
  // In 32 bits, as the slots are: widening each comma's place cost the loop an instruction.
  std::uint32_t start = 1;
  for (std::uint32_t at = 1; at < size && filled < kSlots; at += kBlockBytes) {
    for (auto commas = BlockMatches(LoadBlock(text + at), ','); commas != 0; commas &= commas - 1) {
      const std::uint32_t comma = at + static_cast<std::uint32_t>(std::countr_zero(commas));
      slots_[filled++] = Span{start, comma - start};
      start = comma + 1;
    }
  }
  if (filled >= kSlots) {
    filled = kSlots;
    lastField_ = kSlots - 1;
  } else {
    // The last field ends at the first "*" after it and stays empty when there is none.
    lastField_ = filled;
    for (std::size_t at = start; at < size; at += kBlockBytes) {
      if (const auto stars = BlockMatches(LoadBlock(text + at), '*'); stars != 0) {
        const std::size_t star = at + FirstInBlock(stars);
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
