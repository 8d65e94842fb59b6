#include "link/Line.h"

#include "link/PortOpening.h"

namespace quelmar::link {

void WriteLine(const SerialPort& port, std::string_view bytes) {
  port.Stream()->Write(bytes, kWriteTimeout);
}

Result<std::unique_ptr<SerialPort>> OpenPortOrDevice(const PortCatalogue& catalogue,
                                                     std::string_view text) {
  if (!text.starts_with("/")) return OpenNamedPort(catalogue, text);
  return OpenAgain(text);
}

Result<std::unique_ptr<SerialPort>> OpenAgain(const std::filesystem::path& device) {
  auto opened = SerialPort::Open(device);
  if (!opened) return Under("Open ComPort failed.", opened.error());
  return opened;
}

Result<> SetRateOnly(SerialPort& port, std::int64_t baud) {
  if (const auto read = port.ReadLineSettings(); !read)
    return Under("GetCommState failed.", read.error());
  if (const auto set = port.SetRaw8N1(baud); !set)
    return Under("SetCommState failed.", set.error());
  return {};
}

}  // namespace quelmar::link
