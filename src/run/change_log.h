// Where a run records its changes before it makes them: a record per planned change, then
// marks for what became of it. A change is made only once Flush has put its record on disk.
#pragma once

#include "platform/file_system.h"
#include "platform/result.h"
#include "run/plan.h"

#include <cstdint>

namespace corvanel {

class ChangeLog {
 public:
  virtual ~ChangeLog() = default;
  // Collects the record of a change about to be made; returns its index.
  virtual std::uint32_t Add(const PlannedChange& change) = 0;
  // After the change: it failed without changing anything / the file has a new identity.
  virtual void MarkFailed(std::uint32_t index) = 0;
  virtual void MarkIdentity(std::uint32_t index, const platform::FileIdentity& identity) = 0;
  // Makes what was collected durable.
  virtual platform::Status Flush() = 0;
};

// The index of a change that has no record.
constexpr std::uint32_t kNoRecord = UINT32_MAX;

}  // namespace corvanel
