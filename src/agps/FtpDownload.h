#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>

#include "agps/AgpsSettings.h"
#include "text/Result.h"

namespace quelmar::agps {

// How long a download may take. The largest EPO file (268800 bytes) arrives within the total
// limit at the rate floor's pace, with room to spare.
struct FtpTimeouts {
  std::chrono::seconds connect{10};  // also for each answer of the server
  std::chrono::seconds stalled{10};  // a transfer below the rate floor for this long fails
  long rateFloor = 1024;             // bytes per second
  std::chrono::seconds total{60};    // the whole exchange, listing and retrieval
};

// Logs in, lists "*", retrieves `remoteName` into `destination` and quits, in passive mode with
// binary transfer. The file arrives under a temporary name beside `destination` and takes its
// name only when complete, so a broken transfer never leaves a truncated file; a file larger
// than `largest` bytes is not taken. A stop request ends the exchange within about a second.
// A failure says why (the password never appears in it).
// When the settings carry a URL, that file is fetched instead (ftp, ftps, http or https), with
// the same limits and the same temporary name; an HTTP error status fails.
Result<> DownloadFile(const AgpsSettings& server, const std::string& remoteName,
                      const std::filesystem::path& destination, std::int64_t largest,
                      const FtpTimeouts& timeouts = {}, std::stop_token stop = {});

// Where a download goes, for its failure's explanation: the URL, or the server and its port.
std::string DownloadSource(const AgpsSettings& server);

}  // namespace quelmar::agps
