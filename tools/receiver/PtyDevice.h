#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quelmar::receiver {

// The receiver's end of its serial line: the master side of a pseudo-terminal. The host (the
// program) opens the slave side as its serial port and configures it; the receiver only reads
// those settings and never writes them.
class PtyDevice {
 public:
  PtyDevice();  // throws std::runtime_error when no pseudo-terminal can be had
  PtyDevice(const PtyDevice&) = delete;
  PtyDevice& operator=(const PtyDevice&) = delete;
  ~PtyDevice();

  const std::string& SlavePath() const { return slavePath_; }
  int MasterFd() const { return master_; }
  // Readable when a host opens or closes the line: poll it, then call Refresh().
  int OpenCloseEvents() const { return watch_; }

  // Takes note of hosts that opened or closed the line since the last call.
  void Refresh();
  // Whether a host has the line open. While nobody has, what the receiver sends is lost, as on a
  // serial line without a listener.
  bool HostConnected() const { return hostOpens_ > 0; }

  // The line rate the host set on its side, in baud; 0 when unknown.
  unsigned HostRate() const;

  // Non-blocking: what is waiting (0 for nothing), and as much of `bytes` as the line takes.
  std::size_t Read(std::span<char> buffer);
  std::size_t Write(std::string_view bytes);

  // The device vanishes, as an unplugged USB adapter does.
  void Close();

 private:
  void HostLeft();
  int HostDescriptors() const;

  int master_ = -1;
  int slave_ = -1;     // held open by the receiver itself (see PtyDevice.cpp)
  int watch_ = -1;     // inotify: opens and closes of the slave
  int hostOpens_ = 0;  // descriptors hosts hold on the slave
  std::string slavePath_;
};

}  // namespace quelmar::receiver
