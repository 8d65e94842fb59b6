#include "link/PortNames.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>

#include "text/NumberText.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quelmar::link {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLongNamePrefix = "\\\\.\\";

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// ttyS2 before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b) {
  const auto split = [](const std::string& s) {
    const auto digits = s.find_first_of("0123456789");
    const std::string stem = s.substr(0, digits);
    const std::int64_t n =
        digits == std::string::npos ? -1 : text::LeadingInteger(s.substr(digits));
    return std::pair(stem, n);
  };
  return split(a) < split(b);
}

bool IsUsbSerial(const std::string& name) {
  return name.starts_with("ttyUSB") || name.starts_with("ttyACM");
}

struct UsbIdentity {
  std::string product;
  std::string vendorId;
};

// Walks up from the tty's device to the USB device, which names its maker and product.
UsbIdentity UsbDevice(const fs::path& ttyEntry) {
  std::error_code error;
  fs::path at = fs::canonical(ttyEntry / "device", error);
  for (int level = 0; !error && level < 4 && !at.empty(); ++level, at = at.parent_path()) {
    if (fs::exists(at / "idVendor") || fs::exists(at / "product"))
      return {FirstLine(at / "product"), FirstLine(at / "idVendor")};
  }
  return {};
}

constexpr std::string_view kGnssAdapterVendors[] = {"1546", "0e8d", "067b", "10c4", "0403", "1a86"};

constexpr int kUnknownPortType = 0;  // PORT_UNKNOWN of the kernel's serial core

}  // namespace

std::optional<int> SerialPortType(const fs::path& sysEntry, const fs::path& device) {
  std::error_code error;
  if (fs::exists(sysEntry / "type", error)) {
    const auto type = text::ScanInteger(FirstLine(sysEntry / "type"));
    if (!type) return std::nullopt;
    return static_cast<int>(*type);
  }
  // Opened without waiting for a carrier, only to ask; setserial does the same.
  const int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  serial_struct serial{};
  const bool asked = ::ioctl(fd, TIOCGSERIAL, &serial) == 0;
  ::close(fd);
  if (!asked) return std::nullopt;
  return serial.type;
}

bool IsGnssAdapterVendor(std::string_view vendorId) {
  return std::any_of(
      std::begin(kGnssAdapterVendors), std::end(kGnssAdapterVendors), [&](std::string_view known) {
        return vendorId.size() == known.size() &&
               std::equal(known.begin(), known.end(), vendorId.begin(), [](char a, char b) {
                 return a == std::tolower(static_cast<unsigned char>(b));
               });
      });
}

std::optional<int> PortNumber(std::string_view text) {
  const auto number = text::ScanIntegerAfter(text, "Com");
  if (!number) return std::nullopt;
  return static_cast<int>(std::clamp<std::int64_t>(*number, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

bool IsPortName(std::string_view text) {
  const auto number = PortNumber(text);
  return number && text == "Com" + std::to_string(*number);
}

std::string DeviceName(std::string_view text, int number) {
  return number <= 9 ? std::string(text) : std::string(kLongNamePrefix) + std::string(text);
}

std::optional<fs::path> PortCatalogue::Resolve(std::string_view deviceName) const {
  if (deviceName.starts_with(kLongNamePrefix)) deviceName.remove_prefix(kLongNamePrefix.size());
  if (!IsPortName(deviceName)) return std::nullopt;
  const std::vector<int> links = LinkedNumbers();
  const std::vector<Device> devices = SerialDevices();
  NumberNewDevices(links, devices);
  const auto device = DeviceFor(*PortNumber(deviceName), links, devices);
  if (!device) return std::nullopt;
  return device->path;
}

std::vector<PortCatalogue::Entry> PortCatalogue::Describe(int count) const {
  const std::vector<int> links = LinkedNumbers();
  const std::vector<Device> devices = SerialDevices();
  NumberNewDevices(links, devices);
  std::vector<Entry> entries;
  for (int number = 1; number <= count; ++number) {
    const auto device = DeviceFor(number, links, devices);
    if (!device) {
      entries.emplace_back();
      continue;
    }
    entries.push_back({device->path, device->present, device->product, device->vendorId});
  }
  return entries;
}

void PortCatalogue::NumberNewDevices(const std::vector<int>& links,
                                     const std::vector<Device>& devices) const {
  std::lock_guard lock(numbering_->mutex);
  auto& named = numbering_->devices;
  numbering_->links.insert(links.begin(), links.end());
  int next = 1;
  for (const Device& device : devices) {
    if (std::ranges::any_of(named, [&](const auto& n) { return n.second == device.path; }))
      continue;
    while (named.contains(next) || numbering_->links.contains(next)) ++next;
    named.emplace(next, device.path);
  }
}

std::optional<PortCatalogue::Device> PortCatalogue::DeviceFor(
    int number, const std::vector<int>& links, const std::vector<Device>& devices) const {
  if (number <= 0) return std::nullopt;
  if (std::binary_search(links.begin(), links.end(), number)) return LinkTarget(number);
  std::lock_guard lock(numbering_->mutex);
  // A link that went keeps its number, named by the link itself.
  if (numbering_->links.contains(number)) return Device{PortLinkIn(number), {}, {}, false};
  const auto named = numbering_->devices.find(number);
  if (named == numbering_->devices.end()) return std::nullopt;
  const auto present = std::ranges::find(devices, named->second, &Device::path);
  if (present != devices.end()) return *present;
  return Device{named->second, {}, {}, false};
}

// A pinned device is named by what the link leads to, so messages name the real device.
std::optional<PortCatalogue::Device> PortCatalogue::LinkTarget(int number) const {
  const fs::path link = PortLinkIn(number);
  std::error_code error;
  const fs::path target = fs::canonical(link, error);
  if (error) return Device{link, {}, {}, false};
  const UsbIdentity usb = target.parent_path() == roots_.dev
                              ? UsbDevice(roots_.sysClassTty / target.filename())
                              : UsbIdentity{};
  return Device{target, usb.product, usb.vendorId};
}

std::vector<int> PortCatalogue::LinkedNumbers() const {
  std::vector<int> numbers;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(roots_.portDirectory, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("com") || !(entry.is_symlink(error) || entry.exists(error))) continue;
    const auto n = text::ScanInteger(name.substr(3));
    if (n && *n > 0 && std::to_string(*n) == name.substr(3))
      numbers.push_back(static_cast<int>(*n));
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<PortCatalogue::Device> PortCatalogue::SerialDevices() const {
  std::vector<std::string> usb, other;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(roots_.sysClassTty, error)) {
    const std::string name = entry.path().filename().string();
    if (IsUsbSerial(name)) {
      usb.push_back(name);
      continue;
    }
    // Other ports count when hardware stands behind them: a device, and for UART ports a known
    // type (the sixteen ttyS entries a PC always lists mostly have none).
    if (!fs::exists(entry.path() / "device", error)) continue;
    if (roots_.portType && roots_.portType(entry.path(), roots_.dev / name) == kUnknownPortType)
      continue;
    other.push_back(name);
  }
  std::sort(usb.begin(), usb.end(), NaturalLess);
  std::sort(other.begin(), other.end(), NaturalLess);
  std::vector<Device> devices;
  for (const auto& name : usb) {
    const UsbIdentity usbDevice = UsbDevice(roots_.sysClassTty / name);
    devices.push_back({roots_.dev / name, usbDevice.product, usbDevice.vendorId});
  }
  for (const auto& name : other) devices.push_back({roots_.dev / name, {}, {}});
  return devices;
}

}  // namespace quelmar::link
