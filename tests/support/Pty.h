#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace quelmar::testing {

// A raw pseudo-terminal pair: the test plays the receiver on the master side.
class Pty {
 public:
  Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  ~Pty();

  int master() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }
  // Opens the slave side (raw, non-blocking, close-on-exec); the caller owns the descriptor.
  int OpenSlave() const;

  // All of `bytes`, waiting while the line is full; throws when nobody reads it (WriteAll).
  void Write(std::string_view bytes) const;
  // Reads what arrives on the master within `timeout`, until `expected` bytes have come.
  std::string ReadFor(std::chrono::milliseconds timeout, std::size_t expected = SIZE_MAX) const;
  void CloseMaster();

 private:
  int master_ = -1;
  std::string slavePath_;
};

}  // namespace quelmar::testing
