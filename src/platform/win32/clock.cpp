/*
 * Reads the Windows tick counter and the local time for the platform clock.
 */
#include "platform/clock.h"

#include <windows.h>


namespace corvanel::platform {
namespace {

FileTimeValue fromSystemTime(const SYSTEMTIME& t) {
  return FileTimeValue{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace

std::uint32_t TickCount() {
  // Truncated to 32 bits, so the value wraps after 2^32 ms, about 49.7 days.
  return static_cast<std::uint32_t>(::GetTickCount64());
}

FileTimeValue LocalTimeNow() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  return fromSystemTime(t);
}

}  // namespace corvanel::platform
