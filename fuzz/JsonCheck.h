#pragma once

// A strict JSON reader written apart from the writer it checks: one value, UTF-8 only, nothing
// after it. Aborts on anything else, so the fuzzer reports the input.
#include <cstdlib>
#include <string_view>

namespace quelmar::fuzz {

class JsonCheck {
 public:
  explicit JsonCheck(std::string_view text) : text_(text) {
    Value();
    Blanks();
    if (at_ != text_.size()) std::abort();
  }

 private:
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void Expect(char c) {
    if (Peek() != c) std::abort();
    ++at_;
  }
  void Blanks() {
    while (Peek() == ' ' || Peek() == '\n' || Peek() == '\t' || Peek() == '\r') ++at_;
  }
  void Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) std::abort();
    at_ += word.size();
  }
  void Value() {
    Blanks();
    switch (Peek()) {
      case '{':
        Members('}', true);
        break;
      case '[':
        Members(']', false);
        break;
      case '"':
        String();
        break;
      case 't':
        Word("true");
        break;
      case 'f':
        Word("false");
        break;
      case 'n':
        Word("null");
        break;
      default:
        Number();
    }
  }
  void Members(char close, bool named) {
    ++at_;
    Blanks();
    if (Peek() == close) {
      ++at_;
      return;
    }
    while (true) {
      if (named) {
        Blanks();
        String();
        Blanks();
        Expect(':');
      }
      Value();
      Blanks();
      if (Peek() == close) break;
      Expect(',');
    }
    ++at_;
  }
  void Digits() {
    if (Peek() < '0' || Peek() > '9') std::abort();
    while (Peek() >= '0' && Peek() <= '9') ++at_;
  }
  void Number() {
    if (Peek() == '-') ++at_;
    if (Peek() == '0')
      ++at_;
    else
      Digits();
    if (Peek() == '.') {
      ++at_;
      Digits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      Digits();
    }
  }
  void String() {
    Expect('"');
    while (true) {
      const auto c = static_cast<unsigned char>(Peek());
      if (at_ >= text_.size() || c < 0x20) std::abort();
      ++at_;
      if (c == '"') return;
      if (c == '\\') {
        const char e = Peek();
        ++at_;
        if (e == 'u') {
          for (int i = 0; i < 4; ++i, ++at_)
            if (!std::isxdigit(static_cast<unsigned char>(Peek()))) std::abort();
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          std::abort();
        }
      } else if (c >= 0x80) {
        Utf8(c);
      }
    }
  }
  // The continuation bytes of a sequence whose lead byte `c` was read; no overlong forms.
  void Utf8(unsigned char c) {
    const int more = c >= 0xC2 && c <= 0xDF   ? 1
                     : c >= 0xE0 && c <= 0xEF ? 2
                     : c >= 0xF0 && c <= 0xF4 ? 3
                                              : -1;
    if (more < 0) std::abort();
    for (int i = 0; i < more; ++i, ++at_)
      if ((static_cast<unsigned char>(Peek()) & 0xC0) != 0x80 || at_ >= text_.size()) std::abort();
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace quelmar::fuzz
