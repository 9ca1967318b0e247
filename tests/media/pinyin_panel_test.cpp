/*
 * Tests for turning Chinese characters into pinyin: the conversion function over a table of cases,
 * how the style radios map to a style value, the example text the panel shows, and rename and
 * preview through the pinyin panel on the command line. Inputs go in through G and results come
 * back through U, so the conversion itself works on GBK bytes while the expectations stay
 * readable.
 */
#include "media/pinyin_panel.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;
using test::RunCli;
using test::TempDir;
using test::U;

// One table row: input text, style constant, separator, and the expected output in UTF-8.
struct PinyinRow {
  const char* name;
  const char* text;
  int style;
  const char* separator;
  const char* expected;
};

class Pinyin : public ::testing::TestWithParam<PinyinRow> {};

TEST_P(Pinyin, Converts) {
  const auto& c = GetParam();
  // G turns the UTF-8 literals into GBK for the function, and U turns the result back for
  // comparison.
  EXPECT_EQ(U(ToPinyin(G(c.text), c.style, G(c.separator))), c.expected);
}

// The rows trace the rules: the separator goes only between two syllables in a row, so "abc" joins
// its neighbours without one; FirstCapital raises only a syllable at the very start, so "1中国"
// stays lower; Latin and full-width characters pass through with their case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pinyin,
    ::testing::Values(
        PinyinRow{"AllLower", "中国", kPinyinAllLower, "-", "zhong-guo"},
        PinyinRow{"EachCapital", "中国", kPinyinEachCapital, "-", "Zhong-Guo"},
        PinyinRow{"AllUpper", "中国", kPinyinAllUpper, "-", "ZHONG-GUO"},
        PinyinRow{"FirstCapital", "中国", kPinyinFirstCapital, "-", "Zhong-guo"},
        PinyinRow{"SeparatorOnlyBetweenChinese", "中国abc人民", kPinyinAllLower, "-",
                  "zhong-guoabcren-min"},
        PinyinRow{"FirstCapitalNeedsChineseFirst", "1中国", kPinyinFirstCapital, "-", "1zhong-guo"},
        PinyinRow{"EmptySeparator", "中国", kPinyinAllLower, "", "zhongguo"},
        PinyinRow{"LongSeparator", "中国人", kPinyinEachCapital, "、", "Zhong、Guo、Ren"},
        PinyinRow{"NoChinese", "abc 123", kPinyinAllUpper, "-", "abc 123"},
        PinyinRow{"LatinKeepsItsCase", "Ab中", kPinyinAllLower, "-", "Abzhong"},
        PinyinRow{"FullWidthAndPunctuationStay", "中，国ＡＢ", kPinyinAllLower, "-", "zhong，guoＡＢ"},
        PinyinRow{"Empty", "", kPinyinAllLower, "-", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PinyinStyle, RadioOrder) {
  PinyinSettings s;
  EXPECT_EQ(PinyinStyleOf(s), kPinyinAllLower);  // no radio on
  // Radios are switched on one after another; the results show firstCapital taking precedence over
  // eachCapital, and eachCapital over allUpper.
  s.allUpper = true;
  EXPECT_EQ(PinyinStyleOf(s), kPinyinAllUpper);
  s.eachCapital = true;
  EXPECT_EQ(PinyinStyleOf(s), kPinyinEachCapital);
  s.firstCapital = true;
  EXPECT_EQ(PinyinStyleOf(s), kPinyinFirstCapital);
}

TEST(PinyinExample, FollowsStyleAndSeparator) {
  PinyinSettings s;
  // The default separator is a space, and the digits and Latin letters after the Chinese get no
  // separator.
  EXPECT_EQ(U(UpdatePinyinExample(s)), "(汉字拼音123abc)到(han zi pin yin123abc)");
  s.eachCapital = true;
  s.separator = "-";
  EXPECT_EQ(U(UpdatePinyinExample(s)), "(汉字拼音123abc)到(Han-Zi-Pin-Yin123abc)");
}

TEST(PinyinCli, StartUpSeparatorKeepsTheExtension) {
  TempDir dir;
  const std::string file = dir.write("in/中国.TXT");
  // No --set options: the start-up settings give a space separator, and ".TXT" is kept in its own
  // case.
  const auto r = RunCli({"rename", "--journal", dir.path() + "/journal", "--panel", "拼音", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.list("in"), std::vector<std::string>{"zhong guo.TXT"});
}

TEST(PinyinCli, StylesByRadio) {
  const std::pair<const char*, const char*> rows[] = {
      {"单选框拼音全部小写=1", "zhong-guo"},
      {"单选框拼音字首大写=1", "Zhong-Guo"},
      {"单选框拼音全部大写=1", "ZHONG-GUO"},
      {"单选框拼音全首大写=1", "Zhong-guo"},
  };
  TempDir dir;
  const std::string file = dir.write("中国");
  for (const auto& [radio, expected] : rows) {
    // The output line "中国 >>> result" is searched for; the file has no extension, so the converted
    // name is the whole line.
    const auto r = RunCli({"preview", "--panel", "拼音", "--set", radio, "--set", "编辑框拼音间隔符=-", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("中国 >>> ") + expected + "\n"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace corvanel
