#pragma once

#include <stdexcept>
#include <string>

namespace quelmar {

// What a handler raises when it fails: the system's fixed message ("Open ComPort failed."), and
// the reason behind it (a device path and the operating system's words) for the detail text.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::string detail = {})
      : std::runtime_error(message), detail_(std::move(detail)) {}
  const std::string& detail() const { return detail_; }

 private:
  std::string detail_;
};

}  // namespace quelmar
