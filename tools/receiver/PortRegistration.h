#pragma once

#include <filesystem>
#include <string>

namespace quelmar::receiver {

// The link "comN" in the port directory that makes the program's ComN open this receiver's
// device. Made on construction, removed on destruction when it still names that device.
class PortRegistration {
 public:
  // Throws std::runtime_error when the link is held by a device that still exists.
  PortRegistration(int number, const std::filesystem::path& device);
  PortRegistration(const PortRegistration&) = delete;
  PortRegistration& operator=(const PortRegistration&) = delete;
  ~PortRegistration();

  const std::filesystem::path& Link() const { return link_; }
  std::string PortName() const { return "Com" + std::to_string(number_); }

 private:
  int number_;
  std::filesystem::path link_;
  std::filesystem::path device_;
};

}  // namespace quelmar::receiver
