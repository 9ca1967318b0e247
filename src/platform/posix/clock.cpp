/*
 * Reads the system clocks: a monotonic millisecond count cut to 32 bits, which wraps after 2^32
 * ms, and the local wall time.
 */
#include "platform/clock.h"

#include <ctime>

namespace corvanel::platform {

std::uint32_t TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

FileTimeValue LocalTimeNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // The UTC offset is added to the seconds, which FromUnix then splits as if they were UTC.
  return FromUnix(ts.tv_sec + local.tm_gmtoff, static_cast<std::uint32_t>(ts.tv_nsec));
}

}  // namespace corvanel::platform
