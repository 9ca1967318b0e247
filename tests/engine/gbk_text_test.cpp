/*
 * Tests character-level helpers for multibyte GBK text: counting and splitting characters, taking
 * substrings by character index, detecting hanzi, finding and replacing on character boundaries,
 * and parsing numbers typed by the user. The expectations pin down the rules that a lead byte
 * takes the following byte, a GB18030 four-byte sequence is one character, and a lone lead byte at
 * the end counts on its own.
 */
#include "engine/gbk_text.h"

#include <gtest/gtest.h>

using namespace corvanel;

TEST(GbkText, CharacterWalk) {
  // A 0x80 byte does not start a two-byte character here, so both bytes count singly, while 0x81
  // pairs with its trail.
  EXPECT_EQ(GbkCharCount("\x80\x41"), 2);
  EXPECT_EQ(GbkCharCount("\x81\x41"), 1);
  EXPECT_EQ(GbkCharCount("a\xD6\xD0" "b"), 3);
  // A GB18030 four-byte sequence is one character.
  EXPECT_EQ(GbkCharCount("\x95\x32\x82\x36" "a"), 2);
  // Single-byte characters come back with lead 0 and the byte itself; two-byte characters carry
  // both the lead and the trail byte.
  const auto chars = GbkSplitChars("a\xD6\xD0\xB0");
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].lead, 0);
  EXPECT_EQ(chars[0].byte, 'a');
  EXPECT_EQ(chars[1].lead, 0xD6);
  EXPECT_EQ(chars[1].byte, 0xD0);
  EXPECT_EQ(chars[2].Text(), "\xB0");  // a lone lead byte at the end stands alone
}

TEST(GbkText, MidLeftRight) {
  const std::string abc = "a\xD6\xD0" "c";  // 3 characters
  struct Case {
    std::string got, want;
  };
  const Case cases[] = {
      {GbkMid(abc, 3, 5), "c"},
      {GbkMid(abc, 4, 1), ""},
      {GbkMid(abc, 0, 2), ""},
      {GbkMid(abc, 2, 1), "\xD6\xD0"},
      {GbkMid(abc, 1, 0), ""},
      {GbkLeft(abc, 2), "a\xD6\xD0"},
      {GbkLeft(abc, -1), ""},
      {GbkLeft(abc, 9), abc},
      {GbkRight(abc, 9), abc},
      {GbkRight(abc, 0), ""},
      {GbkRight("xy\xB0", 1), "\xB0"},
      {GbkRight(abc, 2), "\xD6\xD0" "c"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(GbkText, HanziAreas) {
  EXPECT_TRUE(IsGbkHanzi("\xD6\xD0"));   // 中
  EXPECT_TRUE(IsGbkHanzi("\x81\x40"));
  EXPECT_TRUE(IsGbkHanzi("\xAA\x40"));
  EXPECT_TRUE(IsGbkHanzi("\x81\x7F"));   // 0x7F trail not excluded
  EXPECT_FALSE(IsGbkHanzi("a"));
  // Three bytes are more than one character, so the test fails even though the first two form a
  // hanzi.
  EXPECT_FALSE(IsGbkHanzi("\xD6\xD0\xB9"));
  EXPECT_FALSE(IsGbkHanzi("\xA3\xC1"));  // full-width A
}

TEST(GbkText, ReplaceIsOnePassOnCharacterBoundaries) {
  // The replace runs once over the text, so the inserted "aa" is not searched again. A count of 1
  // replaces only the first match, while 0 or a negative count replaces all. The flag set to true
  // ignores letter case, which is why "ABC" is removed too. Matches do not overlap, so "aaa" gives
  // "ba".
  EXPECT_EQ(GbkReplace("banana", "a", "aa", 0, true), "baanaanaa");
  EXPECT_EQ(GbkReplace("aXbXc", "X", "_", 1, true), "a_bXc");
  EXPECT_EQ(GbkReplace("ABCabc.txt", "abc", "", 0, true), ".txt");
  EXPECT_EQ(GbkReplace("ABCabc.txt", "abc", "", 0, false), "ABC.txt");
  EXPECT_EQ(GbkReplace("aaa", "aa", "b", -5, false), "ba");
  // 0xD6 0x41 is one character; "A" inside it is not matched.
  EXPECT_EQ(GbkReplace("\xD6" "AxA", "A", "b", 0, false), "\xD6" "Axb");
  EXPECT_EQ(GbkFind("\xD6" "AxA", "A"), 3u);
  // The digits inside a GB18030 four-byte sequence are not characters of their own.
  const std::string four = "\x95\x32\x82\x36";
  EXPECT_EQ(GbkReplace(four + "2", "2", "_", 0, false), four + "_");
  EXPECT_EQ(GbkFindLast("6" + four, "6"), 0u);
  EXPECT_EQ(GbkLeft(four + "ab", 2), four + "a");
}

TEST(GbkText, NumbersTypedByTheUser) {
  struct Case {
    const char* text;
    std::int32_t value;
    double real;
  };
  // ReadNumber truncates toward zero, skips a leading space, stops at the first non-numeric
  // character, and returns 0 for empty or non-numeric text. ReadNumberReal keeps the fraction.
  const Case cases[] = {
      {"12", 12, 12}, {"-3", -3, -3}, {"1.9", 1, 1.9}, {"-1.9", -1, -1.9},
      {"abc", 0, 0},  {"", 0, 0},     {"7x", 7, 7},    {" 5", 5, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(ReadNumberReal(c.text), c.real) << c.text;
  }
}
