#include "AssistanceServer.h"

#include <fstream>
#include <stdexcept>

#include <sys/stat.h>

namespace quelmar::testing {

AssistanceServer::AssistanceServer(const std::filesystem::path& root,
                                   const std::vector<std::string>& options) {
  std::vector<std::string> argv = {"/usr/bin/python3", QUELMAR_AGPS_SERVER,
                                   "--root",           root.string(),
                                   "--port",           "0",
                                   "--user",           "demo"};
  argv.insert(argv.end(), options.begin(), options.end());
  process_ = std::make_unique<ChildProcess>(
      argv, std::map<std::string, std::string>{{"QUELMAR_AGPS_PASSWORD", kPassword}});
  const std::string line = process_->ReadLine();
  if (!line.starts_with("port "))
    throw std::runtime_error("the assistance server did not start: " + line);
  port_ = std::stoi(line.substr(5));
}

void AssistanceServer::WriteSettings(const std::filesystem::path& file, const std::string& password,
                                     unsigned mode) const {
  std::ofstream(file) << "# the test's server\nserver = 127.0.0.1:" << port_
                      << "\nuser=demo\npassword=" << password << "\n";
  ::chmod(file.c_str(), static_cast<mode_t>(mode));
}

}  // namespace quelmar::testing
