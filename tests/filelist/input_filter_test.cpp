/*
 * Tests PassesInputFilter, which decides from FilterFacts (attributes, size, main name, extension
 * and times) whether a file passes. Each test switches on one check. With no check on, even all
 * attribute bits, a negative size and empty names pass. Attributes compare as whole numbers unless
 * attributesContain is set, sizes scale by the chosen unit, and dates compare to the second.
 */
#include "filelist/input_filter.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace corvanel;

namespace {

// Builds facts with main name "a", extension "txt" and size 0 unless other values are given.
FilterFacts facts(std::uint32_t attributes, std::int64_t size = 0, std::string main = "a",
                  std::string ext = "txt") {
  FilterFacts f;
  f.attributes = attributes;
  f.size = size;
  f.main = std::move(main);
  f.ext = std::move(ext);
  return f;
}

}  // namespace

TEST(InputFilter, NoTestSwitchedOnPassesEverything) {
  FilterSettings s;
  s.enabled = true;
  EXPECT_TRUE(PassesInputFilter(s, facts(0xFFFFFFFF, -1, "", "")));
}

TEST(InputFilter, AttributesAreComparedAsNumbers) {
  FilterSettings s;
  s.byAttributes = true;
  s.attrArchive = true;
  // With only archive ticked, the attributes must equal 32. Both 33, which adds read-only, and 128
  // fail.
  EXPECT_TRUE(PassesInputFilter(s, facts(32)));
  EXPECT_FALSE(PassesInputFilter(s, facts(33)));
  EXPECT_FALSE(PassesInputFilter(s, facts(128)));
  s.attributesContain = true;
  // With attributesContain on, 32, 1, 2 and 18 pass, while 128 and 33 still fail.
  for (std::uint32_t a : {32u, 1u, 2u, 18u}) EXPECT_TRUE(PassesInputFilter(s, facts(a))) << a;
  EXPECT_FALSE(PassesInputFilter(s, facts(128)));
  EXPECT_FALSE(PassesInputFilter(s, facts(33)));
}

TEST(InputFilter, ExtensionListAndMainNameText) {
  FilterSettings s;
  s.byType = true;
  // The extensions form a '|'-separated list and compare exactly here, so "TXT" fails against
  // "txt".
  s.extensions = "txt|ini";
  s.mainText = "*";
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 0, "a", "txt")));
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 0, "b", "ini")));
  EXPECT_FALSE(PassesInputFilter(s, facts(0, 0, "c", "TXT")));
  EXPECT_FALSE(PassesInputFilter(s, facts(0, 0, "d", "")));
  // A trailing empty item in the list admits files that have no extension.
  s.extensions = "txt|";
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 0, "d", "")));

  s.extensions = "*";
  s.mainText = "abc";
  // Without exactMatch, the main text is searched inside the name with case ignored. exactMatch
  // requires the whole name.
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 0, "xABCy")));
  s.exactMatch = true;
  EXPECT_FALSE(PassesInputFilter(s, facts(0, 0, "xABCy")));
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 0, "AbC")));
  s.mainText = "ABC";  // typed in upper case: the lowered main name never equals it
  EXPECT_FALSE(PassesInputFilter(s, facts(0, 0, "ABC")));
  s.ignoreCase = false;
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 0, "ABC")));
}

TEST(InputFilter, SizeThresholds) {
  FilterSettings s;
  s.bySize = true;
  s.size = "1";
  // The size is in KB by default, so "1" means 1024 bytes: 1025 is greater and 1024 is not. "1.5"
  // gives 1536.
  s.sizeDirection = 0;  // 大于
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 1025)));
  EXPECT_FALSE(PassesInputFilter(s, facts(0, 1024)));
  s.sizeDirection = 1;  // 等于
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 1024)));
  s.size = "1.5";
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 1536)));
  s.sizeDirection = 2;  // 小于
  s.size = "3";
  s.unitKB = false;
  s.unitGB = true;  // 3 GiB does not fit 32 bits; the threshold still holds
  // Three GiB is 3221225472 bytes. One byte less passes the less-than test, and the exact value
  // fails.
  EXPECT_TRUE(PassesInputFilter(s, facts(0, 3LL * 1024 * 1024 * 1024 - 1)));
  EXPECT_FALSE(PassesInputFilter(s, facts(0, 3LL * 1024 * 1024 * 1024)));
}

TEST(InputFilter, DatesToTheSecond) {
  FilterSettings s;
  s.byDate = true;
  // timeKind picks the entry of FilterFacts::times to compare, here times[2].
  s.timeKind = 2;
  s.date = {2020, 6, 0, 1, 12, 0, 0, 0};
  FilterFacts f = facts(0);
  // This differs from the filter date only in the weekday field and the milliseconds, so the two
  // are equal to the second.
  f.times[2] = {2020, 6, 1, 1, 12, 0, 0, 999};
  s.dateDirection = 1;  // 今天: equal to the second
  EXPECT_TRUE(PassesInputFilter(s, f));
  s.dateDirection = 0;  // 之前
  EXPECT_FALSE(PassesInputFilter(s, f));
  f.times[2] = {};  // unreadable: the earliest date
  EXPECT_TRUE(PassesInputFilter(s, f));
  s.dateDirection = 2;  // 之后
  // A 2021 date is after the 2020 filter date.
  f.times[2] = {2021, 1, 0, 1, 0, 0, 0, 0};
  EXPECT_TRUE(PassesInputFilter(s, f));
  s.timeKind = 0;  // creation time, zero here
  // times[0] is left zero, so it is not after the filter date.
  EXPECT_FALSE(PassesInputFilter(s, f));
}
