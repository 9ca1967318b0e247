// Time sources: a millisecond tick count for durations and the local time.
#pragma once

#include "platform/file_time.h"

#include <cstdint>

namespace corvanel::platform {

// Milliseconds from an arbitrary origin, monotonic; wraps like the system tick count.
// When the environment sets CORVANEL_FIXED_TICK, every call gives that value instead, so
// that the durations a run reports are the same from one run to the next (tests).
std::uint32_t TickCount();
// The current time in the local time zone.
FileTimeValue LocalTimeNow();

}  // namespace corvanel::platform
