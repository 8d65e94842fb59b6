#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar::ctl {

// One JSON object on one line, its members in the order they are added. Texts are the receiver's
// bytes: UTF-8 is kept, control characters and other bytes outside ASCII that are not UTF-8 are
// escaped, so the line always parses.
class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::string_view text);
  JsonObject& Add(std::string_view key, const char* text) {
    return Add(key, std::string_view(text));
  }
  JsonObject& Add(std::string_view key, std::int64_t number);
  JsonObject& Add(std::string_view key, int number) { return Add(key, std::int64_t{number}); }
  JsonObject& Add(std::string_view key, bool flag);
  // null when the value is unknown.
  template <typename T>
  JsonObject& Add(std::string_view key, const std::optional<T>& value) {
    return value ? Add(key, *value) : AddNull(key);
  }
  JsonObject& AddNull(std::string_view key);
  // `json`: a JSON value written elsewhere (an array of objects).
  JsonObject& AddRaw(std::string_view key, std::string_view json);
  // A measurement with `decimals` places, null when unknown; a list of them.
  JsonObject& Add(std::string_view key, std::optional<double> number, int decimals);
  JsonObject& Add(std::string_view key, std::span<const std::optional<double>> numbers,
                  int decimals);
  JsonObject& Add(std::string_view key, const JsonObject& object);

  std::string Text() const { return text_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string text_ = "{";
};

std::string JsonString(std::string_view text);
// "[a,b]" from objects.
std::string JsonArray(const std::vector<JsonObject>& objects);
// With a "." whatever the locale; "null" when unknown or not finite.
std::string JsonNumber(std::optional<double> number, int decimals);

}  // namespace quelmar::ctl
