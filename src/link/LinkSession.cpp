#include "link/LinkSession.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "link/ByteSource.h"
#include "link/Line.h"
#include "link/PortOpening.h"

namespace quelmar::link {

LinkSession::LinkSession(Synchronized synchronized, LinkListener& listener, PortCatalogue catalogue)
    : synchronized_(std::move(synchronized)),
      listener_(listener),
      catalogue_(std::move(catalogue)) {}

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

Result<std::unique_ptr<SerialPort>> LinkSession::OpenAndReadSettings(
    std::string_view portName) const {
  auto opened = OpenNamedPort(catalogue_, std::string(portName));
  if (!opened) return opened;
  // Past the open, a failure closes the port again (the port object does it), so the user can
  // correct the settings and retry at once.
  if (const auto prepared = PrepareLine(**opened); !prepared) return prepared.error();
  return opened;
}

Result<> LinkSession::OpenPort(std::string_view portName, std::int64_t baud) {
  auto opened = OpenAndReadSettings(portName);
  if (!opened) return opened.error();
  if (const auto set = SetLine(**opened, baud); !set) return set.error();
  TakeUp(std::move(*opened), baud);
  return {};
}

void LinkSession::TakeUp(std::unique_ptr<SerialPort> port, std::int64_t baud) {
  device_ = port->Device();
  baud_ = baud;
  port_ = std::move(port);
  StartReceiveThread();
}

Result<> LinkSession::SearchBaud(std::string_view portName, BaudSearch::IsSentence isSentence,
                                 std::function<void(Result<std::int64_t>)> done,
                                 BaudSearch::Trying trying) {
  auto opened = OpenAndReadSettings(portName);
  if (!opened) return opened.error();
  StopBaudSearch();
  std::erase_if(searches_, [](const auto& search) { return search->Finished(); });
  auto onOutcome = [this, done = std::move(done)](Result<BaudSearch::Found> outcome) {
    if (!outcome) return done(outcome.error());
    TakeUp(std::move(outcome->port), outcome->baud);
    done(outcome->baud);
  };
  searches_.push_back(std::make_unique<BaudSearch>(synchronized_, std::move(*opened),
                                                   std::move(isSentence), std::move(onOutcome),
                                                   std::move(trying)));
  searches_.back()->Resume();
  return {};
}

void LinkSession::StopBaudSearch() {
  for (const auto& search : searches_) search->Terminate();
}

void LinkSession::ClosePort() {
  uploading_ = false;
  RetireReceiveThread();
  listener_.PortClosing();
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
  if (const auto reopened = Reopen(baud_); !reopened) {
    std::error_code ignored;
    // The device gone during the upload (unplugged) is a lost receiver, not a failed open.
    if (!std::filesystem::exists(device_, ignored))
      listener_.LinkLost(Failure{kReceiverDisconnected, reopened.error().detail});
    else
      listener_.LinkLost(reopened.error());
    return;
  }
  StartReceiveThread();
}

Result<> LinkSession::SwitchRate(std::int64_t baud) {
  RetireReceiveThread();
  if (auto reopened = Reopen(baud); !reopened) return reopened;
  baud_ = baud;
  StartReceiveThread();
  return {};
}

Result<> LinkSession::Reopen(std::int64_t baud) {
  if (port_) port_->Close();
  auto opened = OpenAgain(device_);
  if (!opened) {
    port_ = SerialPort::Closed();
    return opened.error();
  }
  // A failed setting goes unreported, as in the design: the port works at the rate it has.
  (void)SetRateOnly(**opened, baud);
  port_ = std::move(*opened);
  return {};
}

void LinkSession::ReceiverLost(const std::string& reason) {
  listener_.LinkLost(Failure{kReceiverDisconnected, device_.string() + ": " + reason});
}

void LinkSession::WritePort(std::string_view bytes) {
  if (port_) WriteLine(*port_, bytes);
}

std::uint64_t LinkSession::BytesReceived() const {
  return receiveThread_ ? receiveThread_->BytesRead() : 0;
}

void LinkSession::StartReceiveThread() {
  RetireReceiveThread();
  receiveThread_ = std::make_unique<ReceiveThread>(
      synchronized_, port_->Stream(),
      [this](std::string_view sentence) { listener_.SentenceReceived(sentence); },
      [this](const std::string& reason) { ReceiverLost(reason); });
  receiveThread_->Resume();
}

void LinkSession::RetireReceiveThread() {
  std::erase_if(stopping_, [](const auto& thread) { return thread->Finished(); });
  if (!receiveThread_) return;
  receiveThread_->Terminate();
  stopping_.push_back(std::move(receiveThread_));
}

}  // namespace quelmar::link
