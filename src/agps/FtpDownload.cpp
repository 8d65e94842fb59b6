#include "agps/FtpDownload.h"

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

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

std::string Base(const AgpsSettings& server) {
  const bool ipv6 = server.server.find(':') != std::string::npos;
  return "ftp://" + (ipv6 ? "[" + server.server + "]" : server.server) + ":" +
         std::to_string(server.port) + "/";
}

void Configure(CURL* curl, const AgpsSettings& server, const FtpTimeouts& timeouts, char* error) {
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
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stalled.count()));
}

std::string Reason(CURLcode code, const char* error) {
  return *error ? std::string(error) : std::string(curl_easy_strerror(code));
}

}  // namespace

Result<> DownloadFile(const AgpsSettings& server, const std::string& remoteName,
                      const fs::path& destination, const FtpTimeouts& timeouts) {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return Failure{"the network library could not start"};
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return Failure{"the network library could not start"};
  char error[CURL_ERROR_SIZE] = "";
  Configure(curl.get(), server, timeouts, error);

  // The listing is not used; it is asked for as assistance servers are used to.
  const std::string base = Base(server);
  if (server.url.empty()) {
    curl_easy_setopt(curl.get(), CURLOPT_URL, base.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, "LIST *");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
    if (const CURLcode code = curl_easy_perform(curl.get()); code != CURLE_OK)
      return Failure{"LIST: " + Reason(code, error)};
  }

  const fs::path partial = destination.string() + ".part";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
  if (!file) return Failure{partial.string() + ": cannot be written"};
  const std::string url = server.url.empty() ? base + remoteName : server.url;
  curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, file.get());
  const CURLcode code = curl_easy_perform(curl.get());
  const bool written = std::fflush(file.get()) == 0;
  file.reset();
  std::error_code ignored;
  if (code != CURLE_OK || !written) {
    fs::remove(partial, ignored);
    return Failure{(server.url.empty() ? "RETR " + remoteName : std::string("fetch")) + ": " +
                   (code != CURLE_OK ? Reason(code, error) : "the file could not be written")};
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
