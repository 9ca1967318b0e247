// Time sources: a millisecond tick count for durations and the local time.
#pragma once

#include "platform/file_time.h"

#include <cstdint>

namespace corvanel::platform {

// Milliseconds from an arbitrary origin, monotonic; wraps like the system tick count.
std::uint32_t TickCount();
// Where a run takes its tick count from: TickCount, or a fixed source that makes the
// durations a run reports the same from one run to the next (tests).
using TickSource = std::uint32_t (*)();
// The current time in the local time zone.
FileTimeValue LocalTimeNow();

}  // namespace corvanel::platform
