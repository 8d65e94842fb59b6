#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace quelmar::testing {

// A helper program the test starts (an FTP server, the virtual receiver): its standard output
// is read line by line; it is stopped with SIGTERM, then SIGKILL, when the object goes.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& environment = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // The next line it prints, without the line end; empty when none comes in time.
  std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  void Stop();
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
  int output_ = -1;
  std::string pending_;
};

}  // namespace quelmar::testing
