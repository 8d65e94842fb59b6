#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/BaudSearch.h"
#include "link/PortNames.h"
#include "link/PortWriter.h"
#include "link/ReceiveThread.h"
#include "link/SerialPort.h"
#include "text/Result.h"

namespace quelmar::link {

// What the link tells its owner, each on the user-interface thread.
class LinkListener {
 public:
  // A sentence the receive thread cut, from its "$" up to the next "$".
  virtual void SentenceReceived(std::string_view sentence) = 0;
  // The port was lost while the link was on (the device went away); the failure says why.
  virtual void LinkLost(const Failure& failure) = 0;
  // The port is about to close (the link goes off): an upload that runs is stopped first.
  virtual void PortClosing() = 0;

 protected:
  ~LinkListener() = default;
};

// The one serial port at a time (PortHandle) and the receive thread that reads it: opened with
// the port name and rate it is given, closed when the link goes off. Every write to the receiver
// goes through WritePort. User-interface thread only.
class LinkSession : public PortWriter {
 public:
  LinkSession(Synchronized synchronized, LinkListener& listener, PortCatalogue catalogue);
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;
  ~LinkSession() override;

  // Opens and configures the port `portName` names at `baud` and starts a receive thread. A failure
  // carries the fixed message of the step that failed; the port is then closed again.
  Result<> OpenPort(std::string_view portName, std::int64_t baud);
  // Opens the port as OpenPort does, up to reading its line settings, and searches for the rate
  // the receiver talks at, off the user-interface thread. Found, the link is on at that rate as
  // OpenPort leaves it, and `done` gets the rate; otherwise the port is closed again and `done`
  // gets why. `done` runs on the user-interface thread, and so does `trying` for each rate tried;
  // a failure to open is returned at once.
  Result<> SearchBaud(std::string_view portName, BaudSearch::IsSentence isSentence,
                      std::function<void(Result<std::int64_t>)> done,
                      BaudSearch::Trying trying = {});
  // Stops a search that is under way, without waiting; its `done` is then not called.
  void StopBaudSearch();
  // Asks the receive thread to stop, without waiting for it, and closes the port. The thread
  // never reads the descriptor once it is closed.
  void ClosePort();

  void WritePort(std::string_view bytes) override;

  // The assisted-GPS upload takes the port over: the receive thread is asked to stop, the port
  // is closed and the same device opened again at `baud`, with its buffers left as they are and
  // no receive thread. Returns the stream the upload reads and writes, closed when the device
  // could not be opened again (the upload then fails at once).
  std::shared_ptr<FdStream> HandOverForUpload(std::int64_t baud);
  // The upload gives the port back: the device opened again at the link's rate, with a new
  // receive thread that the link's Off stops. Does nothing once the link has been switched off
  // since the hand-over; when the device cannot be opened the link is lost.
  void ReturnFromUpload();

  // The receiver has been told to talk at `baud`: the same device opened again at that rate, with
  // a new receive thread. When it cannot be opened the port is a closed one and the failure says
  // why.
  Result<> SwitchRate(std::int64_t baud);

  // The bytes the current receive thread has read since the port was opened; 0 without one.
  std::uint64_t BytesReceived() const;

  const PortCatalogue& Catalogue() const { return catalogue_; }
  // The rate the link was switched on at, given or found.
  std::int64_t Baud() const { return baud_; }

 private:
  // The named port, opened, its queues checked and its line settings read; fails with "Com Port
  // Error!", "Open ComPort failed." or the step that failed.
  Result<std::unique_ptr<SerialPort>> OpenAndReadSettings(std::string_view portName) const;
  // The port, configured at `baud`, becomes the link's: the receive thread starts.
  void TakeUp(std::unique_ptr<SerialPort> port, std::int64_t baud);
  void StartReceiveThread();
  void RetireReceiveThread();
  // Closes the port and opens the same device again at `baud`, changing nothing else; when that
  // fails the port is a closed one.
  Result<> Reopen(std::int64_t baud);
  void ReceiverLost(const std::string& reason);

  Synchronized synchronized_;
  LinkListener& listener_;
  PortCatalogue catalogue_;
  std::unique_ptr<SerialPort> port_;
  std::int64_t baud_ = 0;
  // The device the link was switched on with: the upload reopens it, never a name looked up
  // again, which could name another device once one has been plugged in or removed.
  std::filesystem::path device_;
  bool uploading_ = false;  // from the hand-over until the port is given back or closed
  std::unique_ptr<ReceiveThread> receiveThread_;
  // Threads asked to stop that may still be finishing a synchronised call (a message box open
  // inside it); released once they have ended.
  std::vector<std::unique_ptr<ReceiveThread>> stopping_;
  // The search under way, last, after those that have ended or are ending.
  std::vector<std::unique_ptr<BaudSearch>> searches_;
};

}  // namespace quelmar::link
