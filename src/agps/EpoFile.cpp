#include "agps/EpoFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace quelmar::agps {

bool IsValidEpoSize(std::int64_t size) {
  return size > 0 && size % static_cast<std::int64_t>(kEpoRecordSize) == 0 &&
         size <= kLargestEpoFile;
}

Result<std::unique_ptr<EpoFile>> EpoFile::OpenEpoFile(const std::filesystem::path& path) {
  const Failure unusable{path.string() + ": not a file of 60-byte records up to 268800 bytes"};
  // Never through a link: the file is the one the download put there by its name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return unusable;
  std::unique_ptr<std::FILE, Closer> file(::fdopen(fd, "rb"));
  if (!file) {
    ::close(fd);
    return unusable;
  }
  // Measured by seeking to the end and back, which leaves the read position at the start.
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return unusable;
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0 || !IsValidEpoSize(size))
    return unusable;
  return std::unique_ptr<EpoFile>(new EpoFile(std::move(file), size));
}

std::int16_t EpoFile::EpoPacketCount() const {
  constexpr std::int64_t kPacketBytes = kEpoRecordSize * kRecordsPerPacket;
  return static_cast<std::int16_t>((size_ + kPacketBytes - 1) / kPacketBytes);
}

bool EpoFile::ReadRecord(EpoBlock& block) {
  const bool whole = std::fread(block.data(), 1, block.size(), file_.get()) == block.size();
  if (!whole) block.fill(0);
  return whole;
}

bool EpoFile::ReadEpoRecords(EpoBlock& first, EpoBlock& second, EpoBlock& third) {
  if (!ReadRecord(first)) return false;
  ReadRecord(second);
  ReadRecord(third);
  return true;
}

}  // namespace quelmar::agps
