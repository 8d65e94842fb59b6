#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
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

// Whether a USB vendor id is that of a maker whose chips GPS receivers and their cables are
// commonly built on (u-blox, MediaTek, Prolific, Silicon Labs, FTDI, WCH's CH340).
bool IsGnssAdapterVendor(std::string_view vendorId);

// The port type the kernel gives a serial port (PORT_UNKNOWN, 0, for a built-in ttyS without a
// UART): from its /sys/class/tty entry's "type", else asked of the device (TIOCGSERIAL).
// Nothing when neither tells.
std::optional<int> SerialPortType(const std::filesystem::path& sysEntry,
                                  const std::filesystem::path& device);

// Where ComN names lead on this computer: first a link "comN" in the port directory; otherwise
// the serial devices present, USB adapters (ttyUSB, ttyACM) first, then other ports with
// hardware behind them, get the numbers that links do not take, in that order. Within one run
// a number keeps naming the device it named first: when that device goes, its number stays free
// (not present) and no other device gets it; so does the number of a link that went. Copies
// share that memory.
class PortCatalogue {
 public:
  struct Roots {
    std::filesystem::path portDirectory = PortDirectory();
    std::filesystem::path sysClassTty = "/sys/class/tty";
    std::filesystem::path dev = "/dev";
    std::function<std::optional<int>(const std::filesystem::path& sysEntry,
                                     const std::filesystem::path& device)>
        portType = SerialPortType;
  };

  PortCatalogue() : PortCatalogue(Roots{}) {}
  explicit PortCatalogue(Roots roots)
      : roots_(std::move(roots)), numbering_(std::make_shared<Numbering>()) {}

  // The device a device name ("Com3", "\\.\Com10") opens; nothing when none is there or the name
  // is not a port's name.
  std::optional<std::filesystem::path> Resolve(std::string_view deviceName) const;

  // What one ComN opens, for the port box's list.
  struct Entry {
    std::filesystem::path device;  // empty: no device
    bool present = false;          // false for a link whose device has gone
    std::string product;           // of a USB device, as it names itself
    std::string vendorId;          // of a USB device, four hexadecimal digits
  };
  // What each of Com1 to Com`count` opens.
  std::vector<Entry> Describe(int count) const;

 private:
  struct Device {
    std::filesystem::path path;
    std::string product;
    std::string vendorId;
    bool present = true;
  };
  // The numbers handed out in this run: to the device each named first, and those of links.
  struct Numbering {
    std::mutex mutex;
    std::map<int, std::filesystem::path> devices;
    std::set<int> links;
  };
  // Gives the links' numbers to the links, and the devices present that have none yet the
  // lowest numbers nothing had in this run.
  void NumberNewDevices(const std::vector<int>& links, const std::vector<Device>& devices) const;
  std::optional<Device> DeviceFor(int number, const std::vector<int>& links,
                                  const std::vector<Device>& devices) const;
  std::optional<Device> LinkTarget(int number) const;
  std::filesystem::path PortLinkIn(int number) const {
    return roots_.portDirectory / ("com" + std::to_string(number));
  }
  std::vector<Device> SerialDevices() const;
  std::vector<int> LinkedNumbers() const;

  Roots roots_;
  std::shared_ptr<Numbering> numbering_;
};

}  // namespace quelmar::link
