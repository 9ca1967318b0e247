#include "platform/clock.h"

#include <windows.h>

#include <cstdlib>

namespace corvanel::platform {
namespace {

FileTimeValue fromSystemTime(const SYSTEMTIME& t) {
  return FileTimeValue{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace

std::uint32_t TickCount() {
  if (const char* fixed = std::getenv("CORVANEL_FIXED_TICK"); fixed && *fixed)
    return static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10));
  return static_cast<std::uint32_t>(::GetTickCount64());
}

FileTimeValue SystemTimeNow() {
  SYSTEMTIME t{};
  ::GetSystemTime(&t);
  return fromSystemTime(t);
}

FileTimeValue LocalTimeNow() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  return fromSystemTime(t);
}

}  // namespace corvanel::platform
