/*
 * Tests the Chinese text services: writing integers as Chinese capital numerals, replacing digit
 * runs inside text with them, converting between simplified and traditional script, and giving the
 * pinyin reading of one character. Table-driven cases cover `ToChineseCapitals` and
 * `DigitsToCapitals`, and the parameter's name becomes the test name. Sweeps over the two-byte GBK
 * and GB2312 ranges check two things: every character survives script conversion at its own byte
 * length, and every GB2312 hanzi has a lowercase reading.
 */
#include "platform/text_services.h"

#include "platform/text_codec.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace corvanel::platform {
namespace {

using test::G;
using test::U;

// `amount` appends 元整 (圓整 in traditional script) after the number, and `simplified` selects the
// script of digits and units, e.g. 1230 with both true gives 壹仟贰佰叁拾元整.
struct CapitalsCase {
  const char* name;
  std::int64_t number;
  bool amount;
  bool simplified;
  const char* expected;
};

class Capitals : public ::testing::TestWithParam<CapitalsCase> {};

TEST_P(Capitals, Writes) {
  const auto& c = GetParam();
  EXPECT_EQ(U(ToChineseCapitals(c.number, c.amount, c.simplified)), c.expected);
}

// Digits are written in groups of four under 万 and 亿. A run of zeros inside a number gives one 零,
// and trailing zeros give nothing. For example, 10010 splits into 1|0010, giving 壹万 then 零壹拾.
// 5000100000000 has 50001 above 亿, giving 伍万零壹亿, and the all-zero lower groups add nothing.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Capitals,
    ::testing::Values(
        CapitalsCase{"Zero", 0, false, true, "零"},
        CapitalsCase{"ZeroAmount", 0, true, true, "零元整"},
        CapitalsCase{"ZeroAmountTraditional", 0, true, false, "零圓整"},
        CapitalsCase{"One", 1, false, true, "壹"},
        CapitalsCase{"TenKeepsOne", 10, false, true, "壹拾"},
        CapitalsCase{"Fifteen", 15, false, true, "壹拾伍"},
        CapitalsCase{"GapInside", 101, false, true, "壹佰零壹"},
        CapitalsCase{"TrailingZero", 110, false, true, "壹佰壹拾"},
        CapitalsCase{"LongGap", 1005, false, true, "壹仟零伍"},
        CapitalsCase{"GapAcrossWan", 10010, false, true, "壹万零壹拾"},
        CapitalsCase{"WholeWan", 100000, false, true, "壹拾万"},
        CapitalsCase{"GapAcrossYi", 1000010000, false, true, "壹拾亿零壹万"},
        CapitalsCase{"NoGapAfterWan", 12345, false, true, "壹万贰仟叁佰肆拾伍"},
        CapitalsCase{"Large", 123456789, false, true, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖"},
        CapitalsCase{"WanYi", 1000000000000, false, true, "壹万亿"},
        CapitalsCase{"WanLingYi", 5000100000000, false, true, "伍万零壹亿"},
        CapitalsCase{"Negative", -5, false, true, "负伍"},
        CapitalsCase{"Amount", 1230, true, true, "壹仟贰佰叁拾元整"},
        CapitalsCase{"Traditional", 123, false, false, "壹佰貳拾參"},
        CapitalsCase{"TraditionalUnits", 200030000, false, false, "貳億零參萬"},
        CapitalsCase{"TraditionalNegativeAmount", -6, true, false, "負陸圓整"}),
    [](const auto& row) { return std::string(row.param.name); });

// Above 亿 the units repeat: 922 亿亿, 3372 万 0368 亿, 5477 万 5807.
TEST(Capitals, ExtremesOfTheRange) {
  EXPECT_EQ(U(ToChineseCapitals(std::numeric_limits<std::int64_t>::max(), false, true)),
            "玖佰贰拾贰亿叁仟叁佰柒拾贰万零叁佰陆拾捌亿伍仟肆佰柒拾柒万伍仟捌佰零柒");
  // The magnitude of the minimum, 9223372036854775808, does not fit a positive int64, yet it must
  // still come out in full, ending in 捌 one above the maximum's 柒.
  EXPECT_EQ(U(ToChineseCapitals(std::numeric_limits<std::int64_t>::min(), false, true)),
            "负玖佰贰拾贰亿叁仟叁佰柒拾贰万零叁佰陆拾捌亿伍仟肆佰柒拾柒万伍仟捌佰零捌");
}

// `text` is the input, and `amount` adds the amount suffix after each replaced run.
struct DigitsCase {
  const char* name;
  const char* text;
  bool amount;
  const char* expected;
};

class Digits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(Digits, ReplacesEachRun) {
  const auto& c = GetParam();
  // Every case converts in simplified script.
  EXPECT_EQ(U(DigitsToCapitals(G(c.text), c.amount, true)), c.expected);
}

// Each maximal run of ASCII digits becomes one number. "00" is zero, giving 零, and leading zeros
// vanish. The 24-digit run is 10^23 = 1000万 × 亿亿, giving 壹仟万亿亿, even though it exceeds 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Runs, Digits,
    ::testing::Values(
        DigitsCase{"SeveralRuns", "a12b3c45", false, "a壹拾贰b叁c肆拾伍"},
        DigitsCase{"Zeros", "x00y", false, "x零y"},
        DigitsCase{"LeadingZeros", "007", false, "柒"},
        DigitsCase{"Amount", "第3集", true, "第叁元整集"},
        DigitsCase{"NoDigits", "中文名.txt", false, "中文名.txt"},
        DigitsCase{"Empty", "", false, ""},
        DigitsCase{"BeyondSixtyFourBits", "100000000000000000000000", false, "壹仟万亿亿"},
        // A character outside GBK travels as four bytes with digits in them.
        DigitsCase{"FourByteCharacter", "😀1", false, "😀壹"}),
    [](const auto& row) { return std::string(row.param.name); });

// ASCII, full-width letters, text already in the target script and the empty string all pass
// through unchanged.
TEST(ScriptConversion, BothDirections) {
  EXPECT_EQ(U(ToSimplified(G("中國發展abc.TXT"))), "中国发展abc.TXT");
  EXPECT_EQ(U(ToTraditional(G("中国发展abc.TXT"))), "中國發展abc.TXT");
  EXPECT_EQ(U(ToSimplified(G("中国"))), "中国");
  EXPECT_EQ(U(ToTraditional(G("ＡＢ１"))), "ＡＢ１");
  EXPECT_EQ(ToSimplified(""), "");
  // Counterparts outside GBK (䰾, 㑩): the character stays.
  EXPECT_EQ(U(ToTraditional(G("鲃发"))), "鲃發");
  EXPECT_EQ(U(ToSimplified(G("儸發"))), "儸发");
}

// Every two-byte GBK character maps to a two-byte GBK character (itself at worst), so a
// conversion never changes the byte length of a name nor produces bytes that do not decode.
TEST(ScriptConversion, KeepsEveryCharacterInGbkAndItsLength) {
  // Lead bytes 0x81–0xFE and trail bytes 0x40–0xFE, skipping 0x7F, cover every two-byte GBK slot.
  // Only pairs that `GbkToUtf8` decodes are kept.
  std::string all;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      if (GbkToUtf8(std::string_view(pair, 2))) all.append(pair, 2);
    }
  for (const std::string& converted : {ToSimplified(all), ToTraditional(all)}) {
    ASSERT_EQ(converted.size(), all.size());
    EXPECT_TRUE(GbkToUtf8(converted).has_value());
    // Every second byte, starting at zero, must still be a lead byte above 0x80. This shows that
    // every pair stayed a two-byte character in place.
    for (std::size_t i = 0; i < converted.size(); i += 2)
      ASSERT_GT(static_cast<unsigned char>(converted[i]), 0x80) << "at byte " << i;
  }
}

// ü is written as v (nv, lv), and 嗯 reads just n.
TEST(Pinyin, Readings) {
  const std::pair<const char*, const char*> cases[] = {
      {"中", "zhong"}, {"国", "guo"}, {"人", "ren"}, {"民", "min"},
      {"女", "nv"},    {"绿", "lv"},  {"嗯", "n"},   {"丂", "kao"},
  };
  for (const auto& [character, reading] : cases) EXPECT_EQ(PinyinOf(G(character)), reading) << character;
}

TEST(Pinyin, NothingForOtherCharacters) {
  // Full-width letters, punctuation, ASCII, two characters and the empty string all give an empty
  // reading.
  for (const char* text : {"Ａ", "，", "a", "ab", "中国", ""}) EXPECT_EQ(PinyinOf(G(text)), "") << text;
}

// GB2312 hanzi occupy lead bytes 0xB0–0xF7 and trail bytes 0xA1–0xFE. Row 0xD7 ends at 0xF9, and
// every reading must consist of the letters a–z only.
TEST(Pinyin, EveryGb2312CharacterHasAReading) {
  for (int lead = 0xB0; lead <= 0xF7; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail >= 0xFA) continue;  // unassigned
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string reading = PinyinOf(std::string_view(pair, 2));
      ASSERT_FALSE(reading.empty()) << std::hex << lead << trail;
      for (char c : reading) ASSERT_TRUE(c >= 'a' && c <= 'z') << reading;
    }
}

}  // namespace
}  // namespace corvanel::platform
