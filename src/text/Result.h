#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quelmar {

// Why an operation failed. Where the program shows a fixed message ("Open ComPort failed."), the
// reason behind it (a device path and the operating system's words) goes into the detail text.
// An operation deep down knows only what went wrong; the one that shows it puts its fixed
// message over that with Under.
struct Failure {
  std::string message;
  std::string detail = {};
};

// `reason` explained under a fixed message: all that the reason says becomes the detail.
inline Failure Under(std::string message, const Failure& reason) {
  std::string detail = reason.message;
  if (!reason.detail.empty()) detail += (detail.empty() ? "" : ": ") + reason.detail;
  return {std::move(message), std::move(detail)};
}

// The outcome of an operation that can fail: its value, or why there is none. The one error
// style of the program's core; exceptions are left to faults of the program itself.
template <class T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : outcome_(std::in_place_index<1>, std::move(failure)) {}

  explicit operator bool() const { return outcome_.index() == 0; }
  T& operator*() & { return std::get<0>(outcome_); }
  const T& operator*() const& { return std::get<0>(outcome_); }
  T&& operator*() && { return std::get<0>(std::move(outcome_)); }
  T* operator->() { return &std::get<0>(outcome_); }
  const T* operator->() const { return &std::get<0>(outcome_); }
  const Failure& error() const { return std::get<1>(outcome_); }

 private:
  std::variant<T, Failure> outcome_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}

  explicit operator bool() const { return !failure_; }
  const Failure& error() const { return *failure_; }

 private:
  std::optional<Failure> failure_;
};

}  // namespace quelmar
