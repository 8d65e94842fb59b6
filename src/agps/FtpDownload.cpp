#include "agps/FtpDownload.h"

#include <cstdio>
#include <memory>

#include "agps/CurlLibrary.h"

namespace quelmar::agps {
namespace fs = std::filesystem;

namespace {

struct CurlDeleter {
  const CurlLibrary* curl;
  void operator()(CURL* handle) const { curl->easy_cleanup(handle); }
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

void Configure(const CurlLibrary& curl, CURL* handle, const AgpsSettings& server,
               const FtpTimeouts& timeouts, char* error) {
  const auto set = curl.easy_setopt;
  set(handle, CURLOPT_ERRORBUFFER, error);
  set(handle, CURLOPT_NOSIGNAL, 1L);
  set(handle, CURLOPT_PROTOCOLS_STR, "ftp");
  // Account and password go to the server only, never into a URL that could be shown.
  set(handle, CURLOPT_USERNAME, server.user.c_str());
  set(handle, CURLOPT_PASSWORD, server.password.c_str());
  set(handle, CURLOPT_FTP_USE_EPSV, 0L);  // PASV, as assistance servers expect
  set(handle, CURLOPT_TRANSFERTEXT, 0L);
  set(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeouts.connect.count()));
  set(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(timeouts.connect.count()));
  set(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stalled.count()));
}

std::string Reason(const CurlLibrary& curl, CURLcode code, const char* error) {
  return *error ? std::string(error) : std::string(curl.easy_strerror(code));
}

}  // namespace

std::optional<std::string> DownloadFile(const AgpsSettings& server, const std::string& remoteName,
                                        const fs::path& destination, const FtpTimeouts& timeouts) {
  std::string whyNot;
  const CurlLibrary* curl = LoadCurl(whyNot);
  if (curl == nullptr) return "the network library could not start: " + whyNot;
  std::unique_ptr<CURL, CurlDeleter> handle(curl->easy_init(), CurlDeleter{curl});
  if (!handle) return "the network library could not start";
  char error[CURL_ERROR_SIZE] = "";
  Configure(*curl, handle.get(), server, timeouts, error);
  const auto set = curl->easy_setopt;

  // The listing is not used; it is asked for as assistance servers are used to.
  const std::string base = Base(server);
  set(handle.get(), CURLOPT_URL, base.c_str());
  set(handle.get(), CURLOPT_CUSTOMREQUEST, "LIST *");
  set(handle.get(), CURLOPT_WRITEFUNCTION, Discard);
  if (const CURLcode code = curl->easy_perform(handle.get()); code != CURLE_OK)
    return "LIST: " + Reason(*curl, code, error);

  const fs::path partial = destination.string() + ".part";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
  if (!file) return partial.string() + ": cannot be written";
  const std::string url = base + remoteName;
  set(handle.get(), CURLOPT_CUSTOMREQUEST, nullptr);
  set(handle.get(), CURLOPT_URL, url.c_str());
  set(handle.get(), CURLOPT_WRITEFUNCTION, WriteToFile);
  set(handle.get(), CURLOPT_WRITEDATA, file.get());
  const CURLcode code = curl->easy_perform(handle.get());
  const bool written = std::fflush(file.get()) == 0;
  file.reset();
  std::error_code ignored;
  if (code != CURLE_OK || !written) {
    fs::remove(partial, ignored);
    return "RETR " + remoteName + ": " +
           (code != CURLE_OK ? Reason(*curl, code, error) : "the file could not be written");
  }
  std::error_code renamed;
  fs::rename(partial, destination, renamed);
  if (renamed) return destination.string() + ": " + renamed.message();
  return std::nullopt;  // QUIT is sent when the handle is released
}

}  // namespace quelmar::agps
