#include "agps/FtpDownload.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "agps/CurlLibrary.h"
#include "agps/DownloadUrl.h"
#include "agps/EpoFile.h"

namespace quelmar::agps {
namespace fs = std::filesystem;

static_assert(FtpTimeouts{}.Fits(kLargestEpoFile), "the largest EPO file must fit the limits");

namespace {

struct CurlDeleter {
  const CurlLibrary* library;
  void operator()(CURL* curl) const { library->easy_cleanup(curl); }
};

// What the server has said so far, for a failure's explanation.
struct Replies {
  std::string last;  // the last FTP reply line ("530 Login incorrect.")
  bool heard = false;
  bool loggedIn = false;  // FTP's 230
};

std::size_t KeepReply(char* data, std::size_t size, std::size_t count, void* to) {
  auto& replies = *static_cast<Replies*>(to);
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  replies.heard = true;
  const bool numbered = line.size() >= 3 && std::all_of(line.begin(), line.begin() + 3, ::isdigit);
  if (numbered) replies.last = line;
  if (line.starts_with("230")) replies.loggedIn = true;
  return size * count;
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// The file being retrieved, and how much of it may come.
struct Retrieval {
  int fd;
  std::int64_t written = 0;
  std::int64_t largest;
  bool tooLarge = false;
  int writeError = 0;
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* to) {
  auto& retrieval = *static_cast<Retrieval*>(to);
  const std::size_t bytes = size * count;
  // A server that does not tell the size in advance is stopped here.
  if (retrieval.written + static_cast<std::int64_t>(bytes) > retrieval.largest) {
    retrieval.tooLarge = true;
    return 0;
  }
  for (std::size_t done = 0; done < bytes;) {
    const auto n = ::write(retrieval.fd, data + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      retrieval.writeError = errno;
      return 0;
    }
    done += static_cast<std::size_t>(n);
  }
  retrieval.written += static_cast<std::int64_t>(bytes);
  return bytes;
}

int CancelOnStop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

// A new file beside the destination with a name no one could have prepared (mkstemp creates it
// with O_EXCL, so never through a link); removed again unless it was given the destination's name.
class PartialFile {
 public:
  explicit PartialFile(const fs::path& destination)
      : path_(destination.string() + ".part-XXXXXX"), fd_(::mkostemp(path_.data(), O_CLOEXEC)) {}
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  ~PartialFile() {
    Close();
    if (!kept_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  int Close() {
    const int closed = fd_ < 0 ? 0 : ::close(fd_);
    fd_ = -1;
    return closed;
  }
  // rename() replaces the destination's directory entry, a link included, never its target.
  Result<> Become(const fs::path& destination) {
    if (::rename(path_.c_str(), destination.c_str()) != 0)
      return Failure{kServerFailed, destination.string() + ": " + std::strerror(errno)};
    kept_ = true;
    return {};
  }

 private:
  std::string path_;
  int fd_;
  bool kept_ = false;
};

std::string Base(const AgpsSettings& server) {
  return "ftp://" + DownloadSource(server) + "/";
}

void Configure(const CurlLibrary& library, CURL* curl, const AgpsSettings& server,
               const FtpTimeouts& timeouts, const std::stop_token& stop, char* error,
               Replies& replies) {
  library.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  library.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  library.easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepReply);
  library.easy_setopt(curl, CURLOPT_HEADERDATA, &replies);
  if (server.url.empty()) {
    // The account of the settings goes to the server of the settings, over FTP and nowhere else.
    library.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    library.easy_setopt(curl, CURLOPT_USERNAME, server.user.c_str());
    library.easy_setopt(curl, CURLOPT_PASSWORD, server.password.c_str());
  } else {
    // A URL carries its own account, if any. A redirect may go from http up to https, never
    // down, and takes no credentials to another host, port or scheme (restricted auth).
    library.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps,http,https");
    const bool plainHttp = server.url.starts_with("http://");
    library.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, plainHttp ? "http,https" : "https");
    library.easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    library.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    library.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    library.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  }
  library.easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);  // PASV, as assistance servers expect
  library.easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
  library.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeouts.connect.count()));
  library.easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                      static_cast<long>(timeouts.connect.count()));
  library.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, timeouts.rateFloor);
  library.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stalled.count()));
  library.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  library.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CancelOnStop);
  library.easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);
}

// What is left of the total limit for the next request, at least a millisecond.
long Remaining(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return std::max<long>(1, static_cast<long>(left.count()));
}

// One handle's exchange with the server, and how to tell what went wrong in it.
struct Exchange {
  Exchange(const CurlLibrary& curlLibrary, CURL* handle, const AgpsSettings& server)
      : library(curlLibrary),
        curl(handle),
        source(DownloadSource(server)),
        ftp(server.url.empty() || server.url.starts_with("ftp")) {}

  const CurlLibrary& library;
  CURL* curl;
  std::string source;
  bool ftp;
  char error[CURL_ERROR_SIZE] = "";
  Replies replies;

  CURLcode Perform(std::chrono::steady_clock::time_point deadline) {
    *error = '\0';
    library.easy_setopt(curl, CURLOPT_TIMEOUT_MS, Remaining(deadline));
    return library.easy_perform(curl);
  }
  std::string Reason(CURLcode code) const {
    return *error ? std::string(error) : std::string(library.easy_strerror(code));
  }
  // The server's own words where it refused a command, libcurl's otherwise.
  std::string ServerReason(CURLcode code) const {
    return replies.last.empty() ? Reason(code) : replies.last;
  }
  // A failure before the server accepted the account, in those words; nothing otherwise.
  std::optional<std::string> BeforeLogin(CURLcode code) const {
    if (code == CURLE_ABORTED_BY_CALLBACK) return "cancelled";
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || !replies.heard) {
      long osError = 0;
      library.easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
      const std::string why =
          osError != 0 ? std::strerror(static_cast<int>(osError)) : Reason(code);
      return "cannot connect to " + source + " (" + why + ")";
    }
    if (code == CURLE_LOGIN_DENIED) return source + ": login refused (" + ServerReason(code) + ")";
    if (ftp && !replies.loggedIn) return source + ": no answer to the login (" + Reason(code) + ")";
    return std::nullopt;
  }
  curl_off_t AnnouncedSize() const {
    curl_off_t size = -1;
    library.easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return size;
  }
};

bool RefusedByServer(CURLcode code) {
  return code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_FTP_COULDNT_RETR_FILE ||
         code == CURLE_REMOTE_ACCESS_DENIED || code == CURLE_QUOTE_ERROR;
}

// LIST "*" as assistance servers are used to; its lines are not used. What a refusal said, for
// the explanation should the file itself fail too; a failure to connect or log in ends it all.
Result<std::string> List(Exchange& exchange, const std::string& base,
                         std::chrono::steady_clock::time_point deadline) {
  const auto& library = exchange.library;
  library.easy_setopt(exchange.curl, CURLOPT_URL, base.c_str());
  library.easy_setopt(exchange.curl, CURLOPT_CUSTOMREQUEST, "LIST *");
  library.easy_setopt(exchange.curl, CURLOPT_WRITEFUNCTION, Discard);
  const CURLcode code = exchange.Perform(deadline);
  library.easy_setopt(exchange.curl, CURLOPT_CUSTOMREQUEST, nullptr);
  if (code == CURLE_OK) return std::string();
  if (const auto ended = exchange.BeforeLogin(code)) return Failure{kServerFailed, *ended};
  return "listing refused (" + exchange.ServerReason(code) + "), then ";
}

// `listing` is what a refused listing said, or empty.
Failure TransferFailed(const Exchange& exchange, CURLcode code, const Retrieval& retrieval,
                       const std::string& remoteName, const std::string& listing) {
  if (retrieval.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    const curl_off_t size = exchange.AnnouncedSize();
    const std::string largest = std::to_string(retrieval.largest) + " bytes";
    const std::string what = size > retrieval.largest ? " is " + std::to_string(size) + " bytes"
                                                      : ": more than " + largest + " came";
    return Failure{kCannotOpenEpoFile, exchange.source + ": " + remoteName + what +
                                           ", larger than any EPO file (" + largest + ")"};
  }
  if (const auto ended = exchange.BeforeLogin(code)) return Failure{kServerFailed, *ended};
  const std::string reason = retrieval.writeError != 0 ? std::strerror(retrieval.writeError)
                             : RefusedByServer(code)   ? exchange.ServerReason(code)
                                                       : exchange.Reason(code);
  return Failure{kServerFailed, exchange.source + ": " + listing + "transfer: " + reason};
}

}  // namespace

Result<> DownloadFile(const AgpsSettings& server, const std::string& remoteName,
                      const fs::path& destination, std::int64_t largest,
                      const FtpTimeouts& timeouts, std::stop_token stop) {
  const auto deadline = std::chrono::steady_clock::now() + timeouts.total;
  std::string whyNot;
  const CurlLibrary* library = LoadCurl(whyNot);
  if (library == nullptr)
    return Failure{kServerFailed, "the network library could not start: " + whyNot};
  std::unique_ptr<CURL, CurlDeleter> curl(library->easy_init(), CurlDeleter{library});
  if (!curl) return Failure{kServerFailed, "the network library could not start"};
  Exchange exchange(*library, curl.get(), server);
  Configure(*library, curl.get(), server, timeouts, stop, exchange.error, exchange.replies);

  const std::string base = Base(server);
  std::string listing;
  if (server.url.empty()) {
    const auto listed = List(exchange, base, deadline);
    if (!listed) return listed.error();
    listing = *listed;
  }

  PartialFile partial(destination);
  if (partial.fd() < 0)
    return Failure{kServerFailed, partial.path() + ": cannot be created: " + std::strerror(errno)};
  const std::string url = server.url.empty() ? base + remoteName : server.url;
  library->easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  Retrieval retrieval{partial.fd(), 0, largest};
  library->easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WriteToFile);
  library->easy_setopt(curl.get(), CURLOPT_WRITEDATA, &retrieval);
  // A server that tells the size is refused before the transfer starts.
  library->easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(largest));
  const CURLcode code = exchange.Perform(deadline);
  if (code != CURLE_OK) return TransferFailed(exchange, code, retrieval, remoteName, listing);
  if (partial.Close() != 0)
    return Failure{kServerFailed, partial.path() + ": " + std::strerror(errno)};
  return partial.Become(destination);  // QUIT is sent when the handle is released
}

std::string DownloadSource(const AgpsSettings& server) {
  if (!server.url.empty()) return RedactedUrl(server.url);
  const bool ipv6 = server.server.find(':') != std::string::npos;
  return (ipv6 ? "[" + server.server + "]" : server.server) + ":" + std::to_string(server.port);
}

}  // namespace quelmar::agps
