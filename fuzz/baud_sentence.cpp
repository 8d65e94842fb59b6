// The baud search's test of a sentence, on whatever a wrong rate makes of the bytes: never reads
// outside its text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decode/Checksum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sentence(reinterpret_cast<const char*>(data), size);
  (void)quelmar::decode::LooksLikeNmea(sentence);
  return 0;
}
