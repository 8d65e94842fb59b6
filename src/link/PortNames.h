#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/PortDirectory.h"

namespace quelmar::link {

// The port number of a port box text as "Com%d" reads it: "Com" in that case, then a decimal
// integer (white space and a sign before it allowed). Nothing when there is none.
std::optional<int> PortNumber(std::string_view text);

// Whether the text is a port's name as "Com%d" prints it ("Com1", not "Com01", "Com 1", "Com+1"
// or "Com1abc"). Only such a name leads to a device.
bool IsPortName(std::string_view text);

// The device name the port box text gives: the text itself for ports up to 9, "\\.\" and the
// text from 10 on.
std::string DeviceName(std::string_view text, int number);

// Where ComN names lead on this computer: first a link "comN" in the port directory; otherwise
// the N-th serial device present, USB adapters (ttyUSB, ttyACM) first, then other ports with
// hardware behind them, the numbers that links take skipped.
class PortCatalogue {
 public:
  struct Roots {
    std::filesystem::path portDirectory = PortDirectory();
    std::filesystem::path sysClassTty = "/sys/class/tty";
    std::filesystem::path dev = "/dev";
  };

  PortCatalogue() : PortCatalogue(Roots{}) {}
  explicit PortCatalogue(Roots roots) : roots_(std::move(roots)) {}

  // The device a device name ("Com3", "\\.\Com10") opens; nothing when none is there or the name
  // is not a port's name.
  std::optional<std::filesystem::path> Resolve(std::string_view deviceName) const;

  // For the port box's tooltips: what each of Com1 to Com`count` opens, with the USB product
  // name where there is one.
  std::vector<std::string> Describe(int count) const;

 private:
  struct Device {
    std::filesystem::path path;
    std::string product;
  };
  std::optional<Device> DeviceFor(int number, const std::vector<int>& taken,
                                  const std::vector<Device>& devices) const;
  std::vector<Device> SerialDevices() const;
  std::vector<int> LinkedNumbers() const;

  Roots roots_;
};

}  // namespace quelmar::link
