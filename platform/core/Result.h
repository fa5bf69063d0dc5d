#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// Why an operation failed, in words for the log or the player: the file or the thing, and the
// reason.
struct Failure {
  std::string message;
};
inline Failure Fail(std::string message) { return {std::move(message)}; }

// The outcome of an operation that can fail with a message: its value, or the Failure. This is
// the platform's one way of reporting such failures; nothing throws past it.
//
//   Result<Texture> png = DecodePngFile(path);
//   if (!png) Debug::LogError(png.error());
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& operator*() { return std::get<0>(state_); }
  const T& operator*() const { return std::get<0>(state_); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  // Why it failed; empty when it did not.
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<1>(state_).message;
  }

 private:
  std::variant<T, Failure> state_;
};

// An operation with nothing to hand back: done, or the Failure.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const {
    static const std::string none;
    return failure_ ? failure_->message : none;
  }

 private:
  std::optional<Failure> failure_;
};
using Status = Result<void>;

}  // namespace engine
