#include "link/LinkSession.h"

#include <algorithm>

#include "ui/Error.h"
#include "ui/Readings.h"

namespace quelmar::link {

using ui::Control;

LinkSession::LinkSession(ui::Ui& ui, ReceiveThread::Dispatch dispatch, PortCatalogue catalogue)
    : ui_(ui), dispatch_(std::move(dispatch)), catalogue_(std::move(catalogue)) {}

LinkSession::~LinkSession() {
  if (receiveThread_) receiveThread_->Terminate();
  if (port_) port_->Close();
  // Joining here is safe: the user-interface thread runs no synchronised call any more, so every
  // thread gives up its wait and ends.
  receiveThread_.reset();
  stopping_.clear();
}

std::unique_ptr<SerialPort> LinkSession::OpenNamedPort() const {
  const std::string text = ui_.Text(Control::PortBox);
  const auto number = PortNumber(text);
  if (!number) throw Error("Com Port Error!");
  const std::string name = DeviceName(text, *number);
  const auto device = catalogue_.Resolve(name);
  if (!device) {
    throw Error("Open ComPort failed.",
                name + (IsPortName(text) ? ": no such device on this computer"
                                         : ": no device has that name"));
  }
  std::string reason;
  auto port = SerialPort::Open(*device, reason);
  if (!port) throw Error("Open ComPort failed.", reason);
  return port;
}

void LinkSession::OpenPort() {
  auto port = OpenNamedPort();

  // Past the open, a failure closes the port again (the port object does it), so the user can
  // correct the settings and retry at once.
  if (const auto failure = port->CheckQueues()) throw Error("SetupComm failed.", *failure);
  if (const auto failure = port->ReadLineSettings()) throw Error("GetCommState failed.", *failure);
  const std::int64_t baud = ui::SelectedBaud(ui_);
  if (baud == 0) throw Error("Error baud rate.");
  if (const auto failure = port->SetRaw8N1(baud)) throw Error("SetCommState failed.", *failure);
  if (const auto failure = port->DiscardQueues()) throw Error("PurgeComm failed.", *failure);

  port_ = std::move(port);
  StartReceiveThread();
  ui_.SetTimerEnabled(Control::QueryTimer, true);
}

void LinkSession::ClosePort() {
  RetireReceiveThread();
  if (stopUpload_) stopUpload_();
  if (port_) port_->Close();
}

std::shared_ptr<FdStream> LinkSession::HandOverForUpload(std::int64_t baud) {
  RetireReceiveThread();
  Reopen(baud);
  return port_->Stream();
}

void LinkSession::ReturnFromUpload() {
  Reopen(ui::SelectedBaud(ui_));
  StartReceiveThread();
}

void LinkSession::Reopen(std::int64_t baud) {
  if (port_) port_->Close();
  // Failures go unreported here: reads and writes on a port that did not open do nothing.
  try {
    auto port = OpenNamedPort();
    if (!port->ReadLineSettings()) port->SetRaw8N1(baud);
    port_ = std::move(port);
  } catch (const Error&) {
    port_ = SerialPort::Closed();
  }
}

void LinkSession::WritePort(std::string_view bytes) {
  if (port_) port_->Stream()->Write(bytes, kWriteTimeout);
}

void LinkSession::StartReceiveThread() {
  RetireReceiveThread();
  receiveThread_ = std::make_unique<ReceiveThread>(ui_, port_->Stream(), dispatch_);
  receiveThread_->Resume();
}

void LinkSession::RetireReceiveThread() {
  std::erase_if(stopping_, [](const auto& thread) { return thread->Finished(); });
  if (!receiveThread_) return;
  receiveThread_->Terminate();
  stopping_.push_back(std::move(receiveThread_));
}

}  // namespace quelmar::link
