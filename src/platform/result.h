// The outcome of a call that can fail, for the platform and the run layers: success (with
// a value, for Result) or a Failure that says why, as a reason code and an optional
// message. An error travels only as such a value; no call leaves it in a thread's or the
// process's state for a later call to pick up.
//
// Facts kept per row are data, not outcomes: kAttrInvalid and kNoTime in EntryFacts and
// PathFacts mark a fact that was not read when the row was filled, and stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace corvanel::platform {

enum class Reason {
  Exists,         // the target name is taken
  Permission,     // the system refused the change (rights, read-only, busy)
  Missing,        // the file is gone, or another one took its name
  UnsafeName,     // a separator, ".", "..", a name of blanks only, an empty name
  TooLong,        // the name or path is longer than the file system takes
  Unconvertible,  // the path has no form in the system's encoding
  ChangedLater,   // undo of an older run: a later run changed the file
  HardLinked,     // more than one name refers to the file: a new copy would split them
  NotRegular,     // a folder, a device or a pipe where a regular file is needed
  TooLarge,       // longer than the caller takes
  NoSpace,        // the disk is full
  Unsupported,    // the file system cannot do it
  Malformed,      // the bytes are not of the expected form
  Other,
};

// The word that the command line's `failure_reasons` gives for a reason; reasons that
// have no word of their own are "other".
std::string_view ReasonWord(Reason reason);
// The reason a word names; a word that names none is Other.
Reason ReasonFromWord(std::string_view word);

struct Failure {
  Reason reason = Reason::Other;
  std::string message;  // may be empty
};

// Success, or a Failure.
class Status {
 public:
  Status() = default;
  Status(Failure failure) : failure_(std::move(failure)) {}
  Status(Reason reason) : failure_(Failure{reason, {}}) {}

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  // Only when not ok() (else std::bad_optional_access).
  const Failure& failure() const { return failure_.value(); }
  Reason reason() const { return failure().reason; }

 private:
  std::optional<Failure> failure_;
};

// A value, or a Failure.
template <class T>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}
  Result(Reason reason) : state_(std::in_place_index<1>, Failure{reason, {}}) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only when ok() (else std::bad_variant_access).
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // The value, or `fallback` when the call failed.
  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }
  T value_or(T fallback) && { return ok() ? std::move(*this).value() : std::move(fallback); }

  // Only when not ok() (else std::bad_variant_access).
  const Failure& failure() const { return std::get<1>(state_); }
  Reason reason() const { return failure().reason; }
  // What the call reported, without its value.
  Status status() const { return ok() ? Status() : Status(failure()); }

  // A result equals a value when it holds that value.
  friend bool operator==(const Result& result, const T& value) { return result.ok() && result.value() == value; }

 private:
  std::variant<T, Failure> state_;
};

}  // namespace corvanel::platform
