#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "agps/BinaryPacket.h"
#include "text/Result.h"

namespace quelmar::agps {

inline constexpr const char* kEpoFileName = "MTK7d.EPO";
inline constexpr std::int64_t kLargestEpoFile = 268800;  // 4480 records, 35 days
inline constexpr std::size_t kRecordsPerPacket = 3;

// A file of 60-byte records, more than none and at most 268800 bytes.
bool IsValidEpoSize(std::int64_t size);

// The downloaded EPO file, open for reading its records in order.
class EpoFile {
 public:
  // Opens the file and checks its size; when either fails no handle stays open.
  static Result<std::unique_ptr<EpoFile>> OpenEpoFile(const std::filesystem::path& path);

  // Upload packets of three records: the size divided by 180, rounded up.
  std::int16_t EpoPacketCount() const;

  // The next three records; a record that is not there (the file's end) is a block of zeros.
  // False when not even the first one is there.
  bool ReadEpoRecords(EpoBlock& first, EpoBlock& second, EpoBlock& third);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  EpoFile(std::unique_ptr<std::FILE, Closer> file, std::int64_t size)
      : file_(std::move(file)), size_(size) {}
  bool ReadRecord(EpoBlock& block);

  std::unique_ptr<std::FILE, Closer> file_;
  std::int64_t size_;
};

}  // namespace quelmar::agps
