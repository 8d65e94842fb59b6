#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace quelmar::testing {

// The local assistance server on 127.0.0.1 serving `root` to the account "demo", and the
// program's settings file pointing at it.
class AssistanceServer {
 public:
  static constexpr const char* kPassword = "s3cret";

  explicit AssistanceServer(const std::filesystem::path& root,
                            const std::vector<std::string>& options = {});
  int port() const { return port_; }
  void Stop() { process_->Stop(); }

  // A private settings file for this server, with `password` (or the right one).
  void WriteSettings(const std::filesystem::path& file, const std::string& password = kPassword,
                     unsigned mode = 0600) const;

 private:
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

}  // namespace quelmar::testing
