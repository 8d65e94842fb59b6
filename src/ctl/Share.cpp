/*
 * Passes the receiver's sentences on to TCP clients and, if asked, a pseudo-terminal. Share
 * listens to the receiver on the calling thread and hands each sentence to Broadcast; the serving
 * thread sleeps in poll, is woken through an eventfd and copies the bytes into the clients'
 * queues. Commands travel the other way: the serving thread gathers them, and Share fetches them
 * with TakeCommands and writes them to the port. The mutex guards the two buffers between the
 * threads, pending_ and commands_. Listen and OpenPty must come before Start, because the serving
 * thread reads their descriptors without a lock.
 */
#include "ctl/Share.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "command/CommandFraming.h"
#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"
#include "link/PortDirectory.h"
#include "link/PortNames.h"

namespace quelmar::ctl {
namespace {

// How long Share listens before it looks for client commands, so a command waits about this long
// at most before it is written.
constexpr std::chrono::milliseconds kCommandSlice{100};
constexpr std::size_t kLongestCommand = 255;  // a client's line longer than this is no command
constexpr int kSocketBuffer = 16 * 1024;      // the kernel's share of a client's backlog

std::string Errno(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// The -1 turns a second Close into nothing and marks a client for removal at the end of a round in
// Serve.
void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
  // The last colon splits host from port, because an IPv6 host has colons of its own:
  // "[::1]:10110" gives "::1" and 10110.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  const std::string_view port = text.substr(colon + 1);
  // Five digits at most keep the number below 100000, so it cannot overflow before the range is
  // checked.
  if (host.empty() || port.empty() || port.size() > 5) return std::nullopt;
  int number = 0;
  for (const char c : port) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number > 65535) return std::nullopt;
  return ListenAddress{std::string(host), number};
}

std::optional<std::string> ClientCommand(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  // Eight characters are the shortest frame: "$PMTK", "*" and two checksum digits. The size test
  // also keeps the indexing from the end inside the line.
  if (!line.starts_with("$PMTK") || line.size() < 8 || line[line.size() - 3] != '*')
    return std::nullopt;
  const std::string_view body = line.substr(0, line.size() - 3);
  // A "$" or "*" inside the body is turned down, so that a line can't carry a second sentence
  // behind the first.
  for (const char c : body.substr(1))
    if (c < 0x20 || c > 0x7E || c == '$' || c == '*') return std::nullopt;
  const std::string expected = command::CommandChecksum(body);
  const std::string_view given = line.substr(line.size() - 2);
  if (std::toupper(static_cast<unsigned char>(given[0])) != expected[0] ||
      std::toupper(static_cast<unsigned char>(given[1])) != expected[1])
    return std::nullopt;
  return std::string(line) + "\r\n";
}

ShareServer::ShareServer(bool allowCommands) : allowCommands_(allowCommands) {
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

ShareServer::~ShareServer() {
  // The thread goes first: it uses the descriptors and clients_ without a lock until it has been
  // joined.
  Stop();
  for (auto& client : clients_) Close(client.fd);
  Close(listener_);
  Close(ptyMaster_);
  Close(ptySlave_);
  Close(wake_);
  if (!ptyLink_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(ptyLink_, ignored);
  }
}

Result<> ShareServer::Listen(const ListenAddress& address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  if (const int error = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found))
    return Failure{"cannot listen on " + address.host + ":" + port, ::gai_strerror(error)};
  std::string why;
  // A name may resolve to several addresses; the first that binds and listens is kept. A failed
  // one sets listener_ back to -1, which keeps the loop going.
  for (const addrinfo* a = found; a && listener_ < 0; a = a->ai_next) {
    listener_ = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0) continue;
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener_, a->ai_addr, a->ai_addrlen) != 0 || ::listen(listener_, 64) != 0) {
      // Read before Close, which may change errno.
      why = Errno("bind");
      Close(listener_);
    }
  }
  ::freeaddrinfo(found);
  if (listener_ < 0) return Failure{"cannot listen on " + address.host + ":" + port, why};
  // Asks the socket for its address, since port 0 in the request lets the kernel choose the port.
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
  listening_ = Describe(bound);
  return {};
}

Result<> ShareServer::OpenPty() {
  ptyMaster_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (ptyMaster_ < 0 || ::grantpt(ptyMaster_) != 0 || ::unlockpt(ptyMaster_) != 0)
    return Failure{"cannot open a pseudo-terminal", Errno("posix_openpt")};
  char name[128];
  if (::ptsname_r(ptyMaster_, name, sizeof name) != 0)
    return Failure{"cannot open a pseudo-terminal", Errno("ptsname")};
  ptyDevice_ = name;
  // Held open here, so that the pseudo-terminal stays up between readers instead of hanging up.
  ptySlave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (ptySlave_ < 0) return Failure{"cannot open a pseudo-terminal", Errno(name)};
  // Raw, as a serial line: the reader sees the bytes as they are sent.
  termios raw{};
  if (::tcgetattr(ptyMaster_, &raw) == 0) {
    ::cfmakeraw(&raw);
    ::tcsetattr(ptyMaster_, TCSANOW, &raw);
  }
  // The first ComN that leads nowhere yet: the devices present keep their numbers.
  const auto entries = link::PortCatalogue().Describe(kHighestPort);
  std::error_code error;
  std::filesystem::create_directories(link::PortDirectory(), error);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].device.empty()) continue;
    const auto portLink = link::PortLink(static_cast<int>(i) + 1);
    std::filesystem::remove(portLink, error);  // a dangling one, from a run that was killed
    std::filesystem::create_symlink(ptyDevice_, portLink, error);
    if (error) continue;
    ptyLink_ = portLink;
    ptyPort_ = "Com" + std::to_string(i + 1);
    return {};
  }
  return Failure{"cannot register the pseudo-terminal in " + link::PortDirectory().string(),
                 error ? error.message() : "no free port number"};
}

void ShareServer::Start() {
  thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
}

void ShareServer::Stop() {
  // Makes a repeated Stop do nothing, as when the destructor follows Share's own call.
  if (!thread_.joinable()) return;
  // The stop is requested before the wake, so that the woken loop finds it; poll has no timeout
  // and would otherwise sleep on.
  thread_.request_stop();
  Wake();
  thread_.join();
}

void ShareServer::Wake() const {
  const std::uint64_t one = 1;
  (void)!::write(wake_, &one, sizeof one);
}

void ShareServer::Broadcast(std::string_view bytes) {
  {
    std::lock_guard lock(mutex_);
    pending_.append(bytes);
  }
  Wake();
}

std::vector<std::string> ShareServer::TakeCommands() {
  std::lock_guard lock(mutex_);
  return std::exchange(commands_, {});
}

std::string ShareServer::Describe(const sockaddr_storage& address) {
  char host[INET6_ADDRSTRLEN] = "?";
  int port = 0;
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, host, sizeof host);
    port = ntohs(v4.sin_port);
    return std::string(host) + ":" + std::to_string(port);
  }
  const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
  ::inet_ntop(AF_INET6, &v6.sin6_addr, host, sizeof host);
  port = ntohs(v6.sin6_port);
  return "[" + std::string(host) + "]:" + std::to_string(port);
}

void ShareServer::Accept() {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length,
                           SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSocketBuffer, sizeof kSocketBuffer);
  clients_.push_back(Client{fd, Describe(peer), {}, {}, false});
}

void ShareServer::Drop(Client& client, const char* why) {
  std::fprintf(stderr, "quelmar-ctl: client %s dropped: %s\n", client.name.c_str(), why);
  // The entry stays in clients_ until Serve's round is over, so that references and indexes hold.
  Close(client.fd);
}

// Whole lines of a client; with --allow-commands a line that is a PMTK sentence goes to the
// receiver, anything else is dropped.
void ShareServer::FromClient(Client& client, std::string_view bytes) {
  if (!allowCommands_) return;
  for (const char c : bytes) {
    if (c != '\n') {
      // One character past the limit is kept as the mark of a line that is too long: at 256 it
      // stops growing and is thrown away at the line feed.
      if (client.line.size() <= kLongestCommand) client.line += c;
      continue;
    }
    if (client.line.size() <= kLongestCommand) {
      if (auto command = ClientCommand(client.line)) {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(*command));
      }
    }
    client.line.clear();
  }
}

// Reads a client's bytes: false when it has gone.
bool ShareServer::Read(Client& client) {
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(client.fd, buffer, sizeof buffer);
    if (got > 0) {
      FromClient(client, std::string_view(buffer, static_cast<std::size_t>(got)));
      continue;
    }
    // 0 is the end of the stream. EAGAIN means that all was read for now; EIO is what a
    // pseudo-terminal's master gives while no one holds the other end open.
    return got < 0 && (errno == EAGAIN || errno == EINTR || errno == EIO);
  }
}

// Writes what the kernel takes: false when the client has gone.
bool ShareServer::Flush(Client& client) {
  while (!client.queue.empty()) {
    // MSG_NOSIGNAL turns a write to a closed socket into an error instead of SIGPIPE; a
    // pseudo-terminal isn't a socket and takes a plain write.
    const ssize_t put =
        client.pty ? ::write(client.fd, client.queue.data(), client.queue.size())
                   : ::send(client.fd, client.queue.data(), client.queue.size(), MSG_NOSIGNAL);
    if (put < 0) return errno == EAGAIN || errno == EINTR;
    client.queue.erase(0, static_cast<std::size_t>(put));
  }
  return true;
}

void ShareServer::Serve(std::stop_token stop) {
  if (ptyMaster_ >= 0) clients_.push_back(Client{ptyMaster_, ptyPort_, {}, {}, true});
  while (!stop.stop_requested()) {
    // Slot 0 is the eventfd, slot 1 the listener, and client i has slot i + 2. POLLOUT is asked
    // for just while bytes are queued, as poll would otherwise return at once again and again.
    std::vector<pollfd> fds{{wake_, POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const auto& client : clients_)
      fds.push_back(
          {client.fd, static_cast<short>(POLLIN | (client.queue.empty() ? 0 : POLLOUT)), 0});
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    if (fds[0].revents) {
      // The read sets the counter back to 0; left unread, it would keep poll from sleeping.
      std::uint64_t count = 0;
      (void)!::read(wake_, &count, sizeof count);
    }
    if (fds[1].revents & POLLIN) Accept();
    std::string bytes;
    {
      std::lock_guard lock(mutex_);
      bytes.swap(pending_);
    }
    // A client accepted in this round has no slot yet, so the loop stops before it; it gets the
    // sentences from the next round on.
    for (std::size_t i = 0; i < clients_.size() && i + 2 < fds.size(); ++i) {
      Client& client = clients_[i];
      const short events = fds[i + 2].revents;
      if ((events & (POLLIN | POLLHUP | POLLERR)) && !Read(client) && !client.pty) {
        Close(client.fd);
        continue;
      }
      // The limit is 262144 bytes: 262000 queued and 200 new make 262200, so a TCP client is
      // dropped before they are added.
      if (client.queue.size() + bytes.size() > kQueueLimit) {
        if (client.pty) {
          // Nobody reads the pseudo-terminal: what it holds is dropped, and it stays offered.
          if (!client.behind)
            std::fprintf(stderr, "quelmar-ctl: %s is not read: its data is dropped\n",
                         client.name.c_str());
          client.behind = true;
          client.queue.clear();
        } else {
          Drop(client, "it fell more than 256 kB behind");
          continue;
        }
      }
      client.queue += bytes;
      if (Flush(client)) continue;
      if (client.pty)
        client.queue.clear();  // a pseudo-terminal that fails a write stays offered
      else
        Close(client.fd);
    }
    // Removed after the loop, because an erase within it would shift the clients against their
    // poll slots.
    std::erase_if(clients_, [](const Client& client) { return client.fd < 0; });
  }
  // The pseudo-terminal's descriptor belongs to ptyMaster_; left in clients_, it would be closed
  // twice by the destructor.
  if (ptyMaster_ >= 0) std::erase_if(clients_, [](const Client& client) { return client.pty; });
}

int CheckShare(const Options& options) {
  if (!options.listen.empty() && !ParseListenAddress(options.listen))
    return BadUsage("--listen takes ADDR:PORT, such as 127.0.0.1:10110 or [::1]:10110");
  return kDone;
}

int Share(const Options& options, ReceiverLink& link) {
  ShareServer server(options.allowCommands);
  // CheckShare has already turned down an address that can't be parsed, so the result is
  // dereferenced without a test.
  const auto address = ParseListenAddress(options.listen.empty() ? kDefaultListen : options.listen);
  if (const auto listening = server.Listen(*address); !listening) {
    std::fprintf(stderr, "quelmar-ctl: %s\n", Explain(listening.error()).c_str());
    return kFailed;
  }
  if (options.pty) {
    if (const auto opened = server.OpenPty(); !opened) {
      std::fprintf(stderr, "quelmar-ctl: %s\n", Explain(opened.error()).c_str());
      return kFailed;
    }
  }
  std::string where = server.Listening();
  if (options.pty) where += " and " + server.PtyPort() + " (" + server.PtyDevice() + ")";
  std::fprintf(stderr, "quelmar-ctl: sharing %s on %s until interrupted\n", link.Device().c_str(),
               where.c_str());
  server.Start();
  link.NoticeWrongRate(true);
  ReceiverLink::Ended ended;
  do {
    ended = link.Listen(ReceiverLink::Clock::now() + kCommandSlice, [&](const Heard& heard) {
      server.Broadcast(heard.sentence);
      return true;
    });
    // Written by this thread alone, between two listens, so the serving thread never touches the
    // port.
    for (const auto& command : server.TakeCommands()) link.WritePort(command);
  } while (ended == ReceiverLink::Ended::Deadline);
  server.Stop();
  return Ending(ended, link);
}

}  // namespace quelmar::ctl
