// Time sources: a millisecond tick count for durations and the system clock.
#pragma once

#include "platform/file_time.h"

#include <cstdint>

namespace corvanel::platform {

// Milliseconds from an arbitrary origin, monotonic; wraps like the system tick count.
std::uint32_t TickCount();
// The current time, UTC.
FileTimeValue SystemTimeNow();
// The current time in the local time zone.
FileTimeValue LocalTimeNow();

}  // namespace corvanel::platform
