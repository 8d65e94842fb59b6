#include "agps/UploadDriver.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/Upload.h"

namespace quelmar::agps {
namespace {

constexpr std::size_t kReadLimit = 4999;

void Write(link::FdStream& port, std::span<const std::uint8_t> bytes) {
  port.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
             protocol::kUploadWriteTimeout);
}

}  // namespace

std::optional<UploadMachine::Finish> RunUpload(link::FdStream& port, UploadMachine& machine,
                                               const std::function<void(int percent)>& sent,
                                               const std::function<bool()>& stopped) {
  using Machine = UploadMachine;
  std::optional<Machine::Finish> finish;
  auto carryOut = [&](const Machine::Action& action) {
    if (const auto* send = std::get_if<Machine::Send>(&action)) {
      Write(port, send->packet);
      sent(send->percent);
    } else if (const auto* end = std::get_if<Machine::Finish>(&action)) {
      finish = *end;
    }
  };
  std::vector<std::uint8_t> received(kReadLimit);
  while (!finish && !stopped()) {
    // A device that has gone answers nothing: waiting for the time limit would only delay the
    // failure.
    if (port.Gone()) return Machine::Finish{false, protocol::kAckFailed};
    carryOut(machine.Step(Machine::Tick{Machine::Clock::now()}));
    if (finish) break;
    const std::size_t waiting = port.WaitForInput(protocol::kUploadWaitSlice);
    if (waiting == 0) continue;
    const std::size_t got = port.Read(
        std::span(reinterpret_cast<char*>(received.data()), std::min(waiting, received.size())));
    if (got == 0) continue;
    carryOut(
        machine.Step(Machine::BytesRead{std::span(received.data(), got), Machine::Clock::now()}));
  }
  return finish;
}

void EndUpload(link::FdStream& port, bool success, std::int64_t returnBaud) {
  if (success) {
    const EpoBlock zero{};
    Write(port, BuildEpoPacket(kClosingSequence, zero, zero, zero));
  }
  Write(port, BuildNmeaReturnPacket(returnBaud));
}

}  // namespace quelmar::agps
