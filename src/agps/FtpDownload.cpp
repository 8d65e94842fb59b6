#include "agps/FtpDownload.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <curl/curl.h>

namespace quelmar::agps {
namespace fs = std::filesystem;

namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// The file being retrieved, and how much of it may come.
struct Retrieval {
  std::FILE* file;
  std::int64_t written = 0;
  std::int64_t largest;
  bool tooLarge = false;
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* to) {
  auto& retrieval = *static_cast<Retrieval*>(to);
  const auto bytes = static_cast<std::int64_t>(size * count);
  // A server that does not tell the size in advance is stopped here.
  if (retrieval.written + bytes > retrieval.largest) {
    retrieval.tooLarge = true;
    return 0;
  }
  retrieval.written += bytes;
  return std::fwrite(data, 1, size * count, retrieval.file);
}

int CancelOnStop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

std::string Base(const AgpsSettings& server) {
  const bool ipv6 = server.server.find(':') != std::string::npos;
  return "ftp://" + (ipv6 ? "[" + server.server + "]" : server.server) + ":" +
         std::to_string(server.port) + "/";
}

void Configure(CURL* curl, const AgpsSettings& server, const FtpTimeouts& timeouts,
               const std::stop_token& stop, char* error) {
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (server.url.empty()) {
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  } else {
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps,http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "ftps,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  }
  // Account and password go to the server only, never into a URL that could be shown.
  if (server.url.empty() || !server.user.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, server.password.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);  // PASV, as assistance servers expect
  curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeouts.connect.count()));
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                   static_cast<long>(timeouts.connect.count()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, timeouts.rateFloor);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stalled.count()));
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CancelOnStop);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);
}

// What is left of the total limit for the next request, at least a millisecond.
long Remaining(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return std::max<long>(1, static_cast<long>(left.count()));
}

std::string Reason(CURLcode code, const char* error) {
  return *error ? std::string(error) : std::string(curl_easy_strerror(code));
}

}  // namespace

Result<> DownloadFile(const AgpsSettings& server, const std::string& remoteName,
                      const fs::path& destination, std::int64_t largest,
                      const FtpTimeouts& timeouts, std::stop_token stop) {
  const auto deadline = std::chrono::steady_clock::now() + timeouts.total;
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return Failure{"the network library could not start"};
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return Failure{"the network library could not start"};
  char error[CURL_ERROR_SIZE] = "";
  Configure(curl.get(), server, timeouts, stop, error);

  // The listing is not used; it is asked for as assistance servers are used to.
  const std::string base = Base(server);
  if (server.url.empty()) {
    curl_easy_setopt(curl.get(), CURLOPT_URL, base.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, "LIST *");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, Remaining(deadline));
    if (const CURLcode code = curl_easy_perform(curl.get()); code != CURLE_OK)
      return Failure{"LIST: " + Reason(code, error)};
  }

  const fs::path partial = destination.string() + ".part";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
  if (!file) return Failure{partial.string() + ": cannot be written"};
  const std::string url = server.url.empty() ? base + remoteName : server.url;
  curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  Retrieval retrieval{file.get(), 0, largest};
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &retrieval);
  // A server that tells the size is refused before the transfer starts.
  curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(largest));
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, Remaining(deadline));
  const CURLcode code = curl_easy_perform(curl.get());
  const bool written = std::fflush(file.get()) == 0;
  file.reset();
  std::error_code ignored;
  if (code != CURLE_OK || !written) {
    fs::remove(partial, ignored);
    std::string reason = Reason(code, error);
    if (retrieval.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      reason = "the file is larger than " + std::to_string(largest) + " bytes, no EPO file";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
      reason = "cancelled";
    } else if (code == CURLE_OK) {
      reason = "the file could not be written";
    }
    return Failure{(server.url.empty() ? "RETR " + remoteName : std::string("fetch")) + ": " +
                   reason};
  }
  std::error_code renamed;
  fs::rename(partial, destination, renamed);
  if (renamed) return Failure{destination.string() + ": " + renamed.message()};
  return {};  // QUIT is sent when the handle is released
}

std::string DownloadSource(const AgpsSettings& server) {
  if (!server.url.empty()) return server.url;
  return server.server + ":" + std::to_string(server.port);
}

}  // namespace quelmar::agps
