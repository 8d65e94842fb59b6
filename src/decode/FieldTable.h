#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/ByteWords.h"

namespace quelmar::decode {

// The fields of the sentence being decoded: slot 0 is the address without "$", slot k is NMEA
// field k. Slots past the sentence's last field are empty. Valid until the next split.
class FieldTable {
 public:
  static constexpr std::size_t kSlots = 50;
  static constexpr std::size_t kMaxFieldLength = 4999;

  std::string_view operator[](std::size_t slot) const {
    if (slot >= kSlots || slot >= filled_) return {};
    return std::string_view(text_.data() + slots_[slot].offset, slots_[slot].length);
  }
  void Clear() {
    filled_ = 0;
    lastField_ = 0;
  }
  // The number of the sentence's last data field (its count of commas, at most 49).
  std::size_t LastField() const { return lastField_; }

  // SplitFields: from just after the "$", each "," ends a field; the last field ends at the
  // first "*" after it (and is empty when there is none). Fields past slot 49 are dropped.
  void Split(std::string_view sentence) {
    Load(sentence);
    SplitLoaded();
  }
  // Split in two steps, so that the checksum test can read the copy between them: copies the
  // sentence into the table's own storage, with the zeros after it that whole-block scans need,
  // and empties the table; then cuts the copy. Load is inline: for every sentence, its call
  // cost a third as much as the copy.
  text::PaddedText Load(std::string_view sentence) {
    Clear();
    const text::PaddedText padded = text::Padded(sentence, text_);
    size_ = padded.size;
    return padded;
  }
  void SplitLoaded();

 private:
  struct Span {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  std::string text_;
  std::size_t size_ = 0;  // of the loaded sentence
  // Past the table, room for the commas of one more block of the scan, which are not kept.
  std::array<Span, kSlots + text::kBlockBytes - 1> slots_{};
  // The slots the last split wrote, from slot 0; the others read as empty, so emptying the table
  // needs no pass over all of them.
  std::size_t filled_ = 0;
  std::size_t lastField_ = 0;
};

inline void SplitFields(std::string_view sentence, FieldTable& table) {
  table.Split(sentence);
}

}  // namespace quelmar::decode
