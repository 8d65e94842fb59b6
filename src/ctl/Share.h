#pragma once

#include <sys/socket.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "text/Result.h"

namespace quelmar::ctl {

// Where share listens by default: the port NMEA-over-TCP clients expect, on this machine only.
inline constexpr std::string_view kDefaultListen = "127.0.0.1:10110";

struct ListenAddress {
  std::string host;  // a numeric address or a name
  int port;          // 0: any free one
};

// "127.0.0.1:10110", "[::1]:10110", "localhost:0"; nothing when it is not HOST:PORT.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

// A client's line as the command it may pass to the receiver: a whole PMTK sentence with a right
// checksum, framed with CR LF; nothing for anything else.
std::optional<std::string> ClientCommand(std::string_view line);

// The receiver's sentences served to every client of a TCP port and of a pseudo-terminal, on a
// thread of its own. A client that falls more than kQueueLimit behind is dropped, so a slow one
// never holds up the receiver or the others.
class ShareServer {
 public:
  static constexpr std::size_t kQueueLimit = 256 * 1024;
  static constexpr int kHighestPort = 64;

  explicit ShareServer(bool allowCommands);
  ShareServer(const ShareServer&) = delete;
  ShareServer& operator=(const ShareServer&) = delete;
  ~ShareServer();

  Result<> Listen(const ListenAddress& address);
  // A pseudo-terminal registered as the first ComN that leads to no device.
  Result<> OpenPty();
  void Start();
  void Stop();

  // From the receiver's side: the bytes every client gets.
  void Broadcast(std::string_view bytes);
  // The clients' commands that came since the last call, framed.
  std::vector<std::string> TakeCommands();

  const std::string& Listening() const { return listening_; }
  const std::string& PtyPort() const { return ptyPort_; }
  const std::string& PtyDevice() const { return ptyDevice_; }

 private:
  struct Client {
    int fd;
    std::string name;
    std::string queue;  // bytes not yet taken by the kernel
    std::string line;   // a command line being gathered
    bool pty;
    bool behind = false;
  };
  static std::string Describe(const sockaddr_storage& address);
  void Serve(std::stop_token stop);
  void Wake() const;
  void Accept();
  void Drop(Client& client, const char* why);
  void FromClient(Client& client, std::string_view bytes);
  bool Read(Client& client);
  static bool Flush(Client& client);

  bool allowCommands_;
  int wake_ = -1;
  int listener_ = -1;
  int ptyMaster_ = -1;
  int ptySlave_ = -1;
  std::string listening_;
  std::string ptyDevice_;
  std::string ptyPort_;
  std::filesystem::path ptyLink_;
  std::vector<Client> clients_;  // the serving thread's own

  std::mutex mutex_;
  std::string pending_;                // received, not yet queued for the clients
  std::vector<std::string> commands_;  // from the clients, for the receiver
  std::jthread thread_;
};

}  // namespace quelmar::ctl
