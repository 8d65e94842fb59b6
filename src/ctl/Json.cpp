#include "ctl/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "survey/Export.h"

namespace quelmar::ctl {
namespace {

// The length of the UTF-8 sequence that starts at `at`, 0 when none does.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4
                             : lead >= 0xE0               ? 3
                             : lead >= 0xC2               ? 2
                                                          : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  return length;
}

void Escape(std::string& out, unsigned code) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
  out += escaped;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      (out += '\\') += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      Escape(out, c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const std::size_t length = Utf8Length(text, i)) {
      out.append(text.substr(i, length));
      i += length - 1;
    } else {
      Escape(out, c);  // a lone byte: read as Latin-1
    }
  }
  return out + "\"";
}

void JsonObject::Key(std::string_view key) {
  if (text_.size() > 1) text_ += ',';
  (text_ += JsonString(key)) += ':';
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view text) {
  Key(key);
  text_ += JsonString(text);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, std::int64_t number) {
  Key(key);
  text_ += std::to_string(number);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, bool flag) {
  Key(key);
  text_ += flag ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::AddRaw(std::string_view key, std::string_view json) {
  Key(key);
  text_ += json;
  return *this;
}

std::string JsonArray(const std::vector<JsonObject>& objects) {
  std::string text = "[";
  for (const auto& object : objects) {
    if (text.size() > 1) text += ',';
    text += object.Text();
  }
  return text + "]";
}

JsonObject& JsonObject::AddNull(std::string_view key) {
  Key(key);
  text_ += "null";
  return *this;
}

std::string JsonNumber(std::optional<double> number, int decimals) {
  if (!number || !std::isfinite(*number)) return "null";
  if (std::string fixed = survey::Decimal(*number, decimals); !fixed.empty()) return fixed;
  // Too long for the fixed form (a receiver may send 1e300): the shortest form, JSON as well.
  std::array<char, 32> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), *number);
  return std::string(digits.data(), end.ptr);
}

JsonObject& JsonObject::Add(std::string_view key, std::optional<double> number, int decimals) {
  Key(key);
  text_ += JsonNumber(number, decimals);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, std::span<const std::optional<double>> numbers,
                            int decimals) {
  Key(key);
  text_ += '[';
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text_ += ',';
    text_ += JsonNumber(numbers[i], decimals);
  }
  text_ += ']';
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, const JsonObject& object) {
  Key(key);
  text_ += object.Text();
  return *this;
}

}  // namespace quelmar::ctl
