#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quelmar::testing {

// "$" + body + "*" + the checksum the receiver would send + CR LF, for building test sentences.
inline std::string Sentence(std::string_view body, std::string_view lineEnd = "\r\n") {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  return "$" + std::string(body) + "*" + hex + std::string(lineEnd);
}

// Whether the one or two hexadecimal digits after the "*" (either case) are the exclusive-or of
// the characters between the "$" and the "*".
inline bool ChecksumRight(std::string_view sentence) {
  const auto star = sentence.find('*');
  if (!sentence.starts_with('$') || star == std::string_view::npos) return false;
  unsigned sum = 0;
  for (unsigned char c : sentence.substr(1, star - 1)) sum ^= c;
  unsigned given = 0;
  return std::sscanf(std::string(sentence.substr(star + 1, 2)).c_str(), "%2x", &given) == 1 &&
         given == sum;
}

// Whether `line` is exactly what Sentence() makes of its body and line end: the right checksum,
// two upper-case digits right after the one "*".
inline bool WellFormed(std::string_view line) {
  const auto star = line.rfind('*');
  if (!line.starts_with('$') || star == std::string_view::npos || star + 3 > line.size())
    return false;
  return line == Sentence(line.substr(1, star - 1), line.substr(star + 3));
}

}  // namespace quelmar::testing
