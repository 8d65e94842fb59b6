#pragma once

#include <string_view>

namespace quelmar::link {

// WritePort: the one write operation through which every command and upload packet reaches the
// receiver. Callers never look at the result: a write that fails is simply lost.
class PortWriter {
 public:
  virtual ~PortWriter() = default;
  virtual void WritePort(std::string_view bytes) = 0;
};

}  // namespace quelmar::link
