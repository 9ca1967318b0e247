// One file time as the eight fields of the system-time record, UTC, and the civil-date
// arithmetic needed to compare and convert such values.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace corvanel::platform {

struct FileTimeValue {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t dayOfWeek = 0;  // 0 = Sunday
  std::int32_t day = 0;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
  std::int32_t milliseconds = 0;

  bool operator==(const FileTimeValue&) const = default;
  bool isZero() const { return *this == FileTimeValue{}; }
};

// Creation, last access, last write.
using FileTimes = std::array<FileTimeValue, 3>;

// Days since 1970-01-01 of a proleptic Gregorian date (any year).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);
// Day of the week (0 = Sunday) of a day count from DaysFromCivil.
int WeekdayFromDays(std::int64_t days);

// True when the fields form a real date and time (month 1..12, day within the month,
// hour 0..23, minute and second 0..59, milliseconds 0..999, year 1601..30827 as the
// system's file-time conversion accepts). The day of the week is not checked.
bool IsValidFileTime(const FileTimeValue& t);

// Whole seconds since the Unix epoch of a valid value (the milliseconds are not part of
// it); the caller checks validity. Every valid value fits: no overflow, no wrap-around.
std::int64_t ToUnixSeconds(const FileTimeValue& t);
// The value for a Unix time in seconds and nanoseconds, UTC, weekday filled in.
FileTimeValue FromUnix(std::int64_t seconds, std::uint32_t nanoseconds);

}  // namespace corvanel::platform
