#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "link/PortNames.h"
#include "link/PortWriter.h"
#include "link/ReceiveThread.h"
#include "link/SerialPort.h"
#include "ui/Ui.h"

namespace quelmar::link {

// The one serial port at a time (PortHandle) and the receive thread that reads it: opened with
// the name and rate of the port and baud boxes, closed when the link goes off. Every write to
// the receiver goes through WritePort. User-interface thread only.
class LinkSession : public PortWriter {
 public:
  static constexpr std::chrono::milliseconds kWriteTimeout{100};

  LinkSession(ui::Ui& ui, Thread1::Dispatch dispatch, PortCatalogue catalogue);
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;
  ~LinkSession() override;

  // Opens and configures the port, starts a receive thread and Timer2. Raises quelmar::Error
  // with the fixed message of the step that failed; the port is then closed again.
  void OpenPort();
  // Asks the receive thread to stop, without waiting for it, and closes the port. The thread
  // never reads the descriptor once it is closed.
  void ClosePort();

  void WritePort(std::string_view bytes) override;

  const PortCatalogue& Catalogue() const { return catalogue_; }

 private:
  void StartReceiveThread();
  void RetireReceiveThread();

  ui::Ui& ui_;
  Thread1::Dispatch dispatch_;
  PortCatalogue catalogue_;
  std::unique_ptr<SerialPort> PortHandle_;
  std::unique_ptr<Thread1> Thread1_;
  // Threads asked to stop that may still be finishing a synchronised call (a message box open
  // inside it); released once they have ended.
  std::vector<std::unique_ptr<Thread1>> stopping_;
};

}  // namespace quelmar::link
