#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "agps/AgpsSettings.h"
#include "ui/Result.h"

namespace quelmar::agps {

struct FtpTimeouts {
  std::chrono::seconds connect{10};  // also for each answer of the server
  std::chrono::seconds stalled{10};  // a transfer that moves no byte for this long fails
};

// Logs in, lists "*", retrieves `remoteName` into `destination` and quits, in passive mode with
// binary transfer. The file arrives under a temporary name beside `destination` and takes its
// name only when complete, so a broken transfer never leaves a truncated file. A failure says
// why (the password never appears in it).
// When the settings carry a URL, that file is fetched instead (ftp, ftps, http or https), with
// the same limits and the same temporary name; an HTTP error status fails.
Result<> DownloadFile(const AgpsSettings& server, const std::string& remoteName,
                      const std::filesystem::path& destination, const FtpTimeouts& timeouts = {});

// Where a download goes, for its failure's explanation: the URL, or the server and its port.
std::string DownloadSource(const AgpsSettings& server);

}  // namespace quelmar::agps
