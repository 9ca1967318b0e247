/*
 * Converts between the eight-field file time and Unix seconds by counting proleptic Gregorian
 * days. ToUnixSeconds turns the date into a day count with DaysFromCivil and adds the time of day.
 * FromUnix splits seconds into whole days and seconds of the day, then turns the days back into a
 * date with civilFromDays and fills in the weekday. IsValidFileTime is the check callers run
 * before ToUnixSeconds.
 */
#include "platform/file_time.h"

#include <climits>

namespace corvanel::platform {

// Howard Hinnant's days_from_civil / civil_from_days.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so January and February belong to the year before and 29 February is
  // the last day of the year. For example, 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and
  // doe 135080, and 4*146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Subtracting 399 before dividing makes the division round down for negative years, so yoe stays
  // in 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Day 0 was a Thursday (4). C++ `%` truncates toward zero, so for earlier days (z+5)%7 lies in
// -6..0 and +6 brings it to 0..6. For example, z = -11 (1969-12-21) gives -6 + 6 = 0, a Sunday.
int WeekdayFromDays(std::int64_t z) {
  return static_cast<int>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

// The inverse of DaysFromCivil: it shifts day 0 to the start of a March-based era, finds the year
// of the era, then the day of the year, then the month and day.
static void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  // The month comes back from its March-based index: mp 0..9 is March to December, and 10..11 is
  // January and February.
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

static int daysInMonth(std::int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return kDays[m - 1];
}

bool IsValidFileTime(const FileTimeValue& t) {
  // Month is checked before the day line, so daysInMonth indexes kDays only with m in 1..12.
  if (t.year < 1601 || t.year > 30827) return false;
  if (t.month < 1 || t.month > 12) return false;
  if (t.day < 1 || t.day > daysInMonth(t.year, t.month)) return false;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59) return false;
  if (t.second < 0 || t.second > 59 || t.milliseconds < 0 || t.milliseconds > 999) return false;
  return true;
}

std::int64_t ToUnixSeconds(const FileTimeValue& t) {
  const std::int64_t days =
      DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

FileTimeValue FromUnix(std::int64_t seconds, std::uint32_t nanoseconds) {
  // Division truncates toward zero, so a negative remainder is moved into the day before. For
  // example, -1 gives days -1 and rest 86399, which is 1969-12-31 23:59:59.
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Files of one folder mostly share their day: the last conversion is kept per thread.
  thread_local std::int64_t lastDays = INT64_MIN;
  thread_local std::int64_t y = 0;
  thread_local unsigned m = 0, d = 0;
  if (days != lastDays) {
    civilFromDays(days, y, m, d);
    lastDays = days;
  }
  FileTimeValue t;
  t.year = static_cast<std::int32_t>(y);
  t.month = static_cast<std::int32_t>(m);
  t.day = static_cast<std::int32_t>(d);
  t.dayOfWeek = WeekdayFromDays(days);
  t.hour = static_cast<std::int32_t>(rest / 3600);
  t.minute = static_cast<std::int32_t>(rest / 60 % 60);
  t.second = static_cast<std::int32_t>(rest % 60);
  // Nanoseconds are truncated to whole milliseconds, not rounded.
  t.milliseconds = static_cast<std::int32_t>(nanoseconds / 1000000);
  return t;
}

}  // namespace corvanel::platform
