/*
 * Tests the time and attribute controls of the enhanced panel. ComposeFileTime merges a row of
 * controls into a file time: a date plus hour, minute, second and millisecond edits. An unticked
 * row changes nothing, a kept date keeps the file's day, and an empty edit keeps the file's part.
 * Further tests cover the attribute value built from ticks, validation, mutual exclusion between
 * time and attribute ticks, and reading a clock into a row.
 */
#include "media/enhanced_panel.h"

#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using platform::FileTimeValue;

// Builds a FileTimeValue field by field, with the weekday given last.
FileTimeValue Time(int y, int mo, int d, int h, int mi, int s, int ms, int dow) {
  FileTimeValue t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  t.milliseconds = ms;
  t.dayOfWeek = dow;
  return t;
}

TEST(ComposeFileTime, RowsOfControls) {
  const FileTimeValue file = Time(2020, 3, 4, 10, 11, 12, 13, 3);
  const FileTimeValue may1 = Time(2009, 5, 1, 0, 0, 0, 0, 5);
  struct Case {
    const char* name;
    TimeRowSettings row;
    FileTimeValue expected;
  };
  // A row holds the change tick, the keep-date tick, the date, then the hour, minute, second and
  // millisecond texts. An empty edit keeps the file's value, "x" sets 0, and 24 passes through
  // unchecked.
  const Case cases[] = {
      {"change unticked", {false, false, may1, "8", "", "", ""}, file},
      {"new date and hour, the rest kept", {true, false, may1, "8", "", "", ""}, Time(2009, 5, 1, 8, 11, 12, 13, 5)},
      {"date kept, all edits empty", {true, true, may1, "", "", "", ""}, file},
      {"date kept, every part set", {true, true, may1, "1", "2", "3", "4"}, Time(2020, 3, 4, 1, 2, 3, 4, 3)},
      {"text that is no number counts as 0", {true, true, may1, "", "x", "", ""}, Time(2020, 3, 4, 10, 0, 12, 13, 3)},
      {"out of range stays out of range", {true, true, may1, "24", "", "", ""}, Time(2020, 3, 4, 24, 11, 12, 13, 3)},
  };
  for (const auto& c : cases) {
    FileTimeValue v = file;
    ComposeFileTime(v, c.row);
    EXPECT_EQ(v, c.expected) << c.name;
  }
}

TEST(EnhancedSettingsTest, AttributeValueAndValidation) {
  EnhancedSettings s;
  // Default settings fail validation with a settings-error title. Ticking change attributes makes
  // them valid.
  ASSERT_TRUE(ValidateEnhanced(s));
  EXPECT_EQ(ValidateEnhanced(s)->title, platform::Gbk("参数设置不正确"));
  s.archive = s.readOnly = true;
  EXPECT_EQ(AttributeValue(s), 0u);  // 修改属性 unticked
  s.changeAttributes = true;
  EXPECT_FALSE(ValidateEnhanced(s));
  // Only ticked attributes count. Read-only and archive give 33, and adding directory, system and
  // hidden gives 55.
  EXPECT_EQ(AttributeValue(s), 33u);
  s.directory = s.system = s.hidden = true;
  EXPECT_EQ(AttributeValue(s), 55u);
}

TEST(EnhancedSettingsTest, TicksExcludeEachOther) {
  EnhancedSettings s;
  // Time ticks combine with one another. Ticking attributes clears all three time ticks, and
  // ticking a time clears attributes.
  TickChangeTime(s, 0);
  TickChangeTime(s, 2);
  EXPECT_TRUE(s.createdChange && s.modifiedChange);
  TickChangeAttributes(s);
  EXPECT_TRUE(s.changeAttributes);
  EXPECT_FALSE(s.createdChange || s.accessedChange || s.modifiedChange);
  TickChangeTime(s, 1);
  EXPECT_FALSE(s.changeAttributes);
  EXPECT_TRUE(s.accessedChange);
}

TEST(EnhancedSettingsTest, ReadClockFillsDateHourMinuteSecond) {
  EnhancedSettings s;
  s.accessedMilliseconds = "77";
  // Row 1 is the accessed row. The date takes the clock's day with the time of day zeroed, and the
  // millisecond edit keeps its text.
  ReadClockIntoRow(s, 1, Time(2024, 6, 7, 9, 5, 7, 450, 5));
  EXPECT_EQ(s.accessedDate, Time(2024, 6, 7, 0, 0, 0, 0, 5));
  EXPECT_EQ(s.accessedHour, "9");
  EXPECT_EQ(s.accessedMinute, "5");
  EXPECT_EQ(s.accessedSecond, "7");
  EXPECT_EQ(s.accessedMilliseconds, "77");
}

}  // namespace
}  // namespace corvanel
