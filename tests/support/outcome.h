// A call's outcome as one value a test can compare and print: no reason for a success.
#pragma once

#include "platform/result.h"

#include <optional>

namespace corvanel::test {

inline std::optional<platform::Reason> Outcome(const platform::Status& status) {
  if (status) return std::nullopt;
  return status.reason();
}

template <class T>
std::optional<platform::Reason> Outcome(const platform::Result<T>& result) {
  return Outcome(result.status());
}

inline constexpr std::nullopt_t kSucceeded = std::nullopt;

}  // namespace corvanel::test
