#include "link/PortOpening.h"

#include <string>

namespace quelmar::link {

Result<std::unique_ptr<SerialPort>> OpenNamedPort(const PortCatalogue& catalogue,
                                                  std::string_view text) {
  const auto number = PortNumber(text);
  if (!number) return Failure{"Com Port Error!"};
  const std::string name = DeviceName(text, *number);
  const auto device = catalogue.Resolve(name);
  if (!device) {
    return Failure{"Open ComPort failed.",
                   name + (IsPortName(text) ? ": no such device on this computer"
                                            : ": no device has that name")};
  }
  auto port = SerialPort::Open(*device);
  if (!port) return Under("Open ComPort failed.", port.error());
  return port;
}

Result<> ConfigureLine(SerialPort& port, std::int64_t baud) {
  if (auto prepared = PrepareLine(port); !prepared) return prepared;
  return SetLine(port, baud);
}

Result<> PrepareLine(SerialPort& port) {
  if (const auto queues = port.CheckQueues(); !queues)
    return Under("SetupComm failed.", queues.error());
  if (const auto read = port.ReadLineSettings(); !read)
    return Under("GetCommState failed.", read.error());
  return {};
}

Result<> SetLine(SerialPort& port, std::int64_t baud) {
  if (baud == 0) return Failure{"Error baud rate."};
  if (const auto set = port.SetRaw8N1(baud); !set)
    return Under("SetCommState failed.", set.error());
  if (const auto emptied = port.DiscardInput(); !emptied)
    return Under("PurgeComm failed.", emptied.error());
  return {};
}

}  // namespace quelmar::link
