#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace quelmar::survey {

// Whether two texts are the same. The library's comparison is a call of its own, out of line,
// before memcmp's, which a comparison with a literal makes inline.
inline bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// A value read from a text, read again only when the text differs from the one it was last read
// from: a receiver at rest, as a survey's is, repeats its altitude and PDOP fix after fix, and
// comparing a text costs a fraction of reading it.
template <class Value>
class LastReading {
 public:
  // `read`: the value of `text`, a function of the text alone.
  template <class Read>
  const Value& Of(std::string_view text, Read read) {
    if (!read_ || !SameText(text, text_)) {
      value_ = read(text);
      text_.assign(text);
      read_ = true;
    }
    return value_;
  }

 private:
  std::string text_;
  Value value_{};
  bool read_ = false;
};

}  // namespace quelmar::survey
