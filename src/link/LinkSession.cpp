#include "link/LinkSession.h"

#include <algorithm>

#include "link/PortOpening.h"
#include "ui/Readings.h"

namespace quelmar::link {

using ui::Control;

LinkSession::LinkSession(ui::Ui& ui, ReceiveThread::Dispatch dispatch, PortCatalogue catalogue)
    : ui_(ui), dispatch_(std::move(dispatch)), catalogue_(std::move(catalogue)) {}

LinkSession::~LinkSession() {
  StopBaudSearch();
  searches_.clear();
  if (receiveThread_) receiveThread_->Terminate();
  if (port_) port_->Close();
  // Joining here is safe: the user-interface thread runs no synchronised call any more, so every
  // thread gives up its wait and ends.
  receiveThread_.reset();
  stopping_.clear();
}

Result<std::unique_ptr<SerialPort>> LinkSession::OpenNamedPort() const {
  return link::OpenNamedPort(catalogue_, ui_.Text(Control::PortBox));
}

Result<std::unique_ptr<SerialPort>> LinkSession::OpenAndReadSettings() const {
  auto opened = OpenNamedPort();
  if (!opened) return opened;
  // Past the open, a failure closes the port again (the port object does it), so the user can
  // correct the settings and retry at once.
  if (const auto prepared = PrepareLine(**opened); !prepared) return prepared.error();
  return opened;
}

Result<> LinkSession::OpenPort() {
  auto opened = OpenAndReadSettings();
  if (!opened) return opened.error();
  if (const auto set = SetLine(**opened, ui::SelectedBaud(ui_)); !set) return set.error();
  TakeUp(std::move(*opened));
  return {};
}

void LinkSession::TakeUp(std::unique_ptr<SerialPort> port) {
  device_ = port->Device();
  port_ = std::move(port);
  StartReceiveThread();
  ui_.SetTimerEnabled(Control::QueryTimer, true);
}

Result<> LinkSession::SearchBaud(BaudSearch::IsSentence isSentence,
                                 std::function<void(Result<std::int64_t>)> done) {
  auto opened = OpenAndReadSettings();
  if (!opened) return opened.error();
  StopBaudSearch();
  std::erase_if(searches_, [](const auto& search) { return search->Finished(); });
  auto onOutcome = [this, done = std::move(done)](Result<BaudSearch::Found> outcome) {
    if (!outcome) return done(outcome.error());
    TakeUp(std::move(outcome->port));
    done(outcome->baud);
  };
  searches_.push_back(std::make_unique<BaudSearch>(ui_, std::move(*opened), std::move(isSentence),
                                                   std::move(onOutcome)));
  searches_.back()->Resume();
  return {};
}

void LinkSession::StopBaudSearch() {
  for (const auto& search : searches_) search->Terminate();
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

std::uint64_t LinkSession::BytesReceived() const {
  return receiveThread_ ? receiveThread_->BytesRead() : 0;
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
