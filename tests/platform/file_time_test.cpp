/*
 * Checks the conversions between Unix seconds with nanoseconds and the civil `FileTimeValue`, in
 * both directions, and which values count as valid.
 */
#include "platform/file_time.h"

#include <gtest/gtest.h>

using namespace corvanel::platform;

TEST(FileTime, CivilConversionsAndValidity) {
  const FileTimeValue t = FromUnix(1273674605, 123000000);  // 2010-05-12 14:30:05.123 UTC
  // The third field is the day of the week, with Sunday as 0, so Wednesday is 3. The 123000000 ns
  // become 123 milliseconds.
  EXPECT_EQ(t, (FileTimeValue{2010, 5, 3, 12, 14, 30, 5, 123}));
  EXPECT_EQ(ToUnixSeconds(t), 1273674605LL);
  // Past 2262-04-11 a count of nanoseconds would overflow; seconds hold every valid year.
  EXPECT_EQ(ToUnixSeconds({2300, 1, 0, 1, 0, 0, 0, 0}), 10413792000LL);
  EXPECT_EQ(FromUnix(ToUnixSeconds({30827, 12, 0, 31, 23, 59, 59, 0}), 0),
            (FileTimeValue{30827, 12, 5, 31, 23, 59, 59, 0}));
  // One second before the epoch falls on 1969-12-31, a Wednesday.
  EXPECT_EQ(FromUnix(-1, 0), (FileTimeValue{1969, 12, 3, 31, 23, 59, 59, 0}));
  EXPECT_TRUE(IsValidFileTime({2024, 2, 0, 29, 0, 0, 0, 0}));
  EXPECT_FALSE(IsValidFileTime({2023, 2, 0, 29, 0, 0, 0, 0}));
  EXPECT_FALSE(IsValidFileTime({2023, 1, 0, 1, 24, 0, 0, 0}));
  // An all-zero value is invalid.
  EXPECT_FALSE(IsValidFileTime(FileTimeValue{}));
}
