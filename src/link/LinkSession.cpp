#include "link/LinkSession.h"

#include <algorithm>

#include "decode/NumberText.h"

namespace quelmar::link {

using ui::Control;

LinkSession::LinkSession(ui::Ui& ui, Thread1::Dispatch dispatch, PortCatalogue catalogue)
    : ui_(ui), dispatch_(std::move(dispatch)), catalogue_(std::move(catalogue)) {}

LinkSession::~LinkSession() {
  if (Thread1_) Thread1_->Terminate();
  if (PortHandle_) PortHandle_->Close();
  // Joining here is safe: the user-interface thread runs no synchronised call any more, so every
  // thread gives up its wait and ends.
  Thread1_.reset();
  stopping_.clear();
}

std::unique_ptr<SerialPort> LinkSession::OpenNamedPort() const {
  const std::string text = ui_.Text(Control::ComboBox1);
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
  if (const auto failure = port->SetupComm()) throw Error("SetupComm failed.", *failure);
  if (const auto failure = port->GetCommState()) throw Error("GetCommState failed.", *failure);
  const std::int64_t baud = decode::LeadingInteger(ui_.Text(Control::ComboBox2));
  if (baud == 0) throw Error("Error baud rate.");
  if (const auto failure = port->SetCommState(baud)) throw Error("SetCommState failed.", *failure);
  if (const auto failure = port->PurgeComm()) throw Error("PurgeComm failed.", *failure);

  device_ = port->Device();
  PortHandle_ = std::move(port);
  StartReceiveThread();
  ui_.SetTimerEnabled(Control::Timer2, true);
}

void LinkSession::ClosePort() {
  uploading_ = false;
  RetireReceiveThread();
  if (stopUpload_) stopUpload_();
  if (PortHandle_) PortHandle_->Close();
}

std::shared_ptr<FdStream> LinkSession::HandOverForUpload(std::int64_t baud) {
  RetireReceiveThread();
  Reopen(baud);
  uploading_ = true;
  return PortHandle_->Stream();
}

void LinkSession::ReturnFromUpload() {
  if (!uploading_) return;
  uploading_ = false;
  if (const auto failure = Reopen(decode::LeadingInteger(ui_.Text(Control::ComboBox2)))) {
    if (linkLost_) linkLost_(Error("Open ComPort failed.", *failure));
    return;
  }
  StartReceiveThread();
}

std::optional<std::string> LinkSession::Reopen(std::int64_t baud) {
  if (PortHandle_) PortHandle_->Close();
  std::string reason;
  auto port = SerialPort::Open(device_, reason);
  if (!port) {
    PortHandle_ = SerialPort::Closed();
    return reason;
  }
  // A failed setting goes unreported, as in the design: the port works at the rate it has.
  if (!port->GetCommState()) port->SetCommState(baud);
  PortHandle_ = std::move(port);
  return std::nullopt;
}

void LinkSession::ReceiverLost(const std::string& reason) {
  if (linkLost_)
    linkLost_(Error("The receiver was disconnected.", device_.string() + ": " + reason));
}

void LinkSession::WritePort(std::string_view bytes) {
  if (PortHandle_) PortHandle_->Stream()->Write(bytes, kWriteTimeout);
}

void LinkSession::StartReceiveThread() {
  RetireReceiveThread();
  Thread1_ = std::make_unique<Thread1>(ui_, PortHandle_->Stream(), dispatch_,
                                       [this](const std::string& reason) { ReceiverLost(reason); });
  Thread1_->Resume();
}

void LinkSession::RetireReceiveThread() {
  std::erase_if(stopping_, [](const auto& thread) { return thread->Finished(); });
  if (!Thread1_) return;
  Thread1_->Terminate();
  stopping_.push_back(std::move(Thread1_));
}

}  // namespace quelmar::link
