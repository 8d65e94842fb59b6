#pragma once

#include <string>

namespace quelmar::receiver {

// snprintf into a std::string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace quelmar::receiver
