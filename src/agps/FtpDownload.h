#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>

#include "agps/AgpsSettings.h"
#include "text/Result.h"

namespace quelmar::agps {

inline constexpr const char* kServerFailed =
    "Failed to connect to AGPS server. \r\nPlease check your network connection.";
inline constexpr const char* kCannotOpenEpoFile = "Cannot open EPO file.";

// How long a download may take. The connection, the login and each answer take at most
// `connect`; a transfer that stays below the rate floor for `stalled` fails; the whole exchange
// ends after `total`. The total leaves room for the largest file the size cap lets through
// arriving at the rate floor (268800 bytes at 1 KB/s: 263 s), so only a slower server fails.
struct FtpTimeouts {
  std::chrono::seconds connect{10};
  std::chrono::seconds stalled{10};
  long rateFloor = 1024;  // bytes per second
  std::chrono::seconds total{300};

  // Whether a file of `size` bytes at the rate floor, after the connection and the listing,
  // fits the total.
  constexpr bool Fits(std::int64_t size) const {
    return size / rateFloor + 2 * connect.count() <= total.count();
  }
};

// Logs in, lists "*", retrieves `remoteName` into `destination` and quits, in passive mode with
// binary transfer. A server that refuses the listing (many take no wildcard) or lists something
// else is still asked for the file itself. When the settings carry a URL, that file is fetched
// instead (ftp, ftps, http or https) with the account written in it, or none: the account of the
// settings goes to its own server only, and a redirect neither carries credentials to another
// host nor leaves https for http.
// The file arrives in a new file of its own beside `destination`, created without following
// links, and takes the destination's name by a rename when complete: a broken transfer leaves
// nothing, and a link planted under either name is never written through. A stop request ends
// the exchange within about a second.
// A failure comes as the message to show ("Failed to connect to AGPS server. ...", or
// "Cannot open EPO file." for a file larger than `largest` bytes) over a detail that names the
// step that failed; no password or account appears in it.
Result<> DownloadFile(const AgpsSettings& server, const std::string& remoteName,
                      const std::filesystem::path& destination, std::int64_t largest,
                      const FtpTimeouts& timeouts = {}, std::stop_token stop = {});

// Where a download goes, as it may be shown: the URL without its account, or the server and its
// port ("[::1]:2121" for IPv6).
std::string DownloadSource(const AgpsSettings& server);

}  // namespace quelmar::agps
