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

}  // namespace quelmar::testing
