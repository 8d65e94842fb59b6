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
Result<> DownloadFile(const AgpsSettings& server, const std::string& remoteName,
                      const std::filesystem::path& destination, const FtpTimeouts& timeouts = {});

}  // namespace quelmar::agps
