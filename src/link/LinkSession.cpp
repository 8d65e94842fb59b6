#include "link/LinkSession.h"

#include <algorithm>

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

Result<std::unique_ptr<SerialPort>> LinkSession::OpenNamedPort() const {
  const std::string text = ui_.Text(Control::PortBox);
  const auto number = PortNumber(text);
  if (!number) return Failure{"Com Port Error!"};
  const std::string name = DeviceName(text, *number);
  const auto device = catalogue_.Resolve(name);
  if (!device) {
    return Failure{"Open ComPort failed.",
                   name + (IsPortName(text) ? ": no such device on this computer"
                                            : ": no device has that name")};
  }
  auto port = SerialPort::Open(*device);
  if (!port) return Under("Open ComPort failed.", port.error());
  return port;
}

Result<> LinkSession::OpenPort() {
  auto opened = OpenNamedPort();
  if (!opened) return opened.error();
  std::unique_ptr<SerialPort> port = std::move(*opened);

  // Past the open, a failure closes the port again (the port object does it), so the user can
  // correct the settings and retry at once.
  if (const auto queues = port->CheckQueues(); !queues)
    return Under("SetupComm failed.", queues.error());
  if (const auto read = port->ReadLineSettings(); !read)
    return Under("GetCommState failed.", read.error());
  const std::int64_t baud = ui::SelectedBaud(ui_);
  if (baud == 0) return Failure{"Error baud rate."};
  if (const auto set = port->SetRaw8N1(baud); !set)
    return Under("SetCommState failed.", set.error());
  if (const auto emptied = port->DiscardQueues(); !emptied)
    return Under("PurgeComm failed.", emptied.error());

  device_ = port->Device();
  port_ = std::move(port);
  StartReceiveThread();
  ui_.SetTimerEnabled(Control::QueryTimer, true);
  return {};
}

void LinkSession::ClosePort() {
  uploading_ = false;
  RetireReceiveThread();
  if (stopUpload_) stopUpload_();
  if (port_) port_->Close();
}

std::shared_ptr<FdStream> LinkSession::HandOverForUpload(std::int64_t baud) {
  RetireReceiveThread();
  // A device that cannot be opened again leaves a closed stream: the upload ends at once.
  (void)Reopen(baud);
  uploading_ = true;
  return port_->Stream();
}

void LinkSession::ReturnFromUpload() {
  if (!uploading_) return;
  uploading_ = false;
  if (const auto reopened = Reopen(ui::SelectedBaud(ui_)); !reopened) {
    if (linkLost_) linkLost_(Under("Open ComPort failed.", reopened.error()));
    return;
  }
  StartReceiveThread();
}

Result<> LinkSession::Reopen(std::int64_t baud) {
  if (port_) port_->Close();
  auto opened = SerialPort::Open(device_);
  if (!opened) {
    port_ = SerialPort::Closed();
    return opened.error();
  }
  // A failed setting goes unreported, as in the design: the port works at the rate it has.
  if ((*opened)->ReadLineSettings()) (void)(*opened)->SetRaw8N1(baud);
  port_ = std::move(*opened);
  return {};
}

void LinkSession::ReceiverLost(const std::string& reason) {
  if (linkLost_)
    linkLost_(Failure{"The receiver was disconnected.", device_.string() + ": " + reason});
}

void LinkSession::WritePort(std::string_view bytes) {
  if (port_) port_->Stream()->Write(bytes, kWriteTimeout);
}

void LinkSession::StartReceiveThread() {
  RetireReceiveThread();
  receiveThread_ = std::make_unique<ReceiveThread>(
      ui_, port_->Stream(), dispatch_, [this](const std::string& reason) { ReceiverLost(reason); });
  receiveThread_->Resume();
}

void LinkSession::RetireReceiveThread() {
  std::erase_if(stopping_, [](const auto& thread) { return thread->Finished(); });
  if (!receiveThread_) return;
  receiveThread_->Terminate();
  stopping_.push_back(std::move(receiveThread_));
}

}  // namespace quelmar::link
