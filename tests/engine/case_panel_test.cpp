/*
 * Checks the case page in three ways. The parameterised rows each switch on some CaseSettings
 * fields and split the old name at its last dot into main and extension. They then run ComputeCase
 * and compare both parts through U. A separate test shows that ValidateCase refuses settings that
 * choose no conversion, and the CLI tests run real preview and rename commands on files in a
 * TempDir.
 */
#include "engine/case_panel.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvanel {
namespace {

using test::G;
using test::RunCli;
using test::TempDir;
using test::U;

// One table row holds a test name, a function that switches on the options under test, the old
// name in UTF-8, and the expected main and extension. When the whole name is the object, the whole
// result lands in wantMain and wantExt stays empty, as in WholeNameLower.
struct CaseRow {
  const char* name;
  std::function<void(CaseSettings&)> set;
  const char* oldName;
  const char* wantMain;
  const char* wantExt;
};

class CaseCompute : public ::testing::TestWithParam<CaseRow> {};

TEST_P(CaseCompute, NewNameParts) {
  const auto& c = GetParam();
  CaseSettings s;
  c.set(s);
  Entry entry;
  entry.oldName = G(c.oldName);
  const std::string old = c.oldName;
  // Splitting at the last dot gives main and extension. With no dot, substr(0, npos) keeps the
  // whole name as main and the extension is empty, so "丂AB" gives main "丂AB" and ext "".
  const auto dot = old.rfind('.');
  entry.newMain = G(old.substr(0, dot));
  entry.newExt = dot == std::string::npos ? std::string() : G(old.substr(dot + 1));
  ComputeCase(s, entry);
  EXPECT_EQ(U(entry.newMain), c.wantMain);
  EXPECT_EQ(U(entry.newExt), c.wantExt);
}

// WholeNameUpper shows that turning on letterCase alone gives upper case, so lower clears upper
// and sets lower to get lower case. Rows that also set wholeName false rely on the whole name
// being the default object.
void lower(CaseSettings& s) {
  s.letterCase = true;
  s.upper = false;
  s.lower = true;
}
// Rows that leave simplifiedCapitals false, such as DigitsAmountTraditional, get traditional
// capitals.
void digits(CaseSettings& s) {
  s.digitsToCapitals = true;
  s.simplifiedCapitals = true;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseCompute,
    ::testing::Values(
        CaseRow{"WholeNameLower", lower, "ABC.TXT", "abc.txt", ""},
        CaseRow{"WholeNameUpper", [](CaseSettings& s) { s.letterCase = true; }, "abc.txt", "ABC.TXT", ""},
        CaseRow{"MainOnly",
                [](CaseSettings& s) {
                  lower(s);
                  s.wholeName = false;
                  s.mainOnly = true;
                },
                "ABC.TXT", "abc", "TXT"},
        CaseRow{"ExtensionOnly",
                [](CaseSettings& s) {
                  lower(s);
                  s.wholeName = false;
                  s.extOnly = true;
                },
                "ABC.TXT", "ABC", "txt"},
        // The second byte of 丂 (0x81 0x41) is an "A"; it is no letter.
        CaseRow{"TrailBytesAreNoLetters", lower, "丂AB", "丂ab", ""},
        CaseRow{"FullWidthLettersStay", lower, "ＡＢC", "ＡＢc", ""},
        CaseRow{"DigitsOfTheExtensionToo", digits, "song.mp3", "song.mp叁", ""},
        CaseRow{"DigitsMainOnlyProtectsExtension",
                [](CaseSettings& s) {
                  // With mainOnly, the extension mp3 keeps its digit, and the run "02" becomes 贰,
                  // so leading zeros within a run add nothing.
                  digits(s);
                  s.wholeName = false;
                  s.mainOnly = true;
                },
                "song 02.mp3", "song 贰", "mp3"},
        CaseRow{"SeveralNumbers", digits, "a12b3c45", "a壹拾贰b叁c肆拾伍", ""},
        CaseRow{"ZeroRun", digits, "x00", "x零", ""},
        CaseRow{"DigitsAmountTraditional",
                [](CaseSettings& s) {
                  // The amount form writes 3 as 參圓整, in traditional characters because
                  // simplifiedCapitals stays false.
                  s.digitsToCapitals = true;
                  s.amount = true;
                },
                "3", "參圓整", ""},
        CaseRow{"LettersBeforeDigits",
                [](CaseSettings& s) {
                  // Letters are cased before the digit step runs, so ab1.txt becomes AB壹.TXT and
                  // the written capital is not touched by upper-casing.
                  s.letterCase = true;
                  digits(s);
                },
                "ab1.txt", "AB壹.TXT", ""},
        CaseRow{"ToSimplified", [](CaseSettings& s) { s.convertScript = true; }, "中國發展.txt",
                "中国发展.txt", ""},
        CaseRow{"ToTraditional",
                [](CaseSettings& s) {
                  s.convertScript = true;
                  s.toSimplified = false;
                  s.toTraditional = true;
                },
                "中国发展.txt", "中國發展.txt", ""},
        // The capitals written by the digit step are then converted too.
        CaseRow{"AllThreeInOrder",
                [](CaseSettings& s) {
                  lower(s);
                  digits(s);
                  s.convertScript = true;
                  s.toSimplified = false;
                  s.toTraditional = true;
                },
                "发Ab2", "發ab貳", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Default settings choose none of the three conversions and are refused. Switching on any single
// one of them removes the refusal.
TEST(CaseRefusal, NoConversionChosen) {
  const auto refusal = ValidateCase(CaseSettings{});
  ASSERT_TRUE(refusal);
  EXPECT_EQ(U(refusal->title), "参数设置不正确");
  EXPECT_EQ(U(refusal->text), "错误信息：字母大小写、数字大小写、繁简转换三者必选其一");
  EXPECT_EQ(refusal->icon, BalloonIcon::Warning);
  // The unary + turns each capture-less lambda into a function pointer, so the braced list has one
  // element type for the range-for.
  for (auto set : {+[](CaseSettings& s) { s.letterCase = true; },
                   +[](CaseSettings& s) { s.digitsToCapitals = true; },
                   +[](CaseSettings& s) { s.convertScript = true; }}) {
    CaseSettings s;
    set(s);
    EXPECT_FALSE(ValidateCase(s));
  }
  EXPECT_EQ(U(CaseHelp().title), "大小写更名");
}

TEST(CaseCli, LowerCaseIsARealRename) {
  if (test::RunningUnderWine()) GTEST_SKIP() << "Wine does not rename a file when only the letter case changes";
  TempDir dir;
  const std::string file = dir.write("in/ABC.TXT");
  const auto r = RunCli({"rename", "--journal", dir.path() + "/journal", "--panel", "大小写", "--set",
                         "选择框字母大小写=1", "--set", "单选框字母小写=1", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // dir.list reads the names on disk, so the test sees that the case change really happened rather
  // than only a preview.
  EXPECT_EQ(dir.list("in"), std::vector<std::string>{"abc.txt"});
}

TEST(CaseCli, DigitsAndScriptOnTheMainName) {
  TempDir dir;
  const std::string file = dir.write("第12集.mp3");
  const auto r = RunCli({"preview", "--panel", "大小写", "--set", "单选框大小写主名=1", "--set",
                         "选择框数字到大写=1", "--set", "选择框繁简转换=1", "--set", "单选框到繁体=1", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // Only the main name changes: 12 becomes 壹拾贰, and script conversion then turns 贰 into 貳, while
  // .mp3 keeps its digit.
  EXPECT_NE(r.out.find("第12集.mp3 >>> 第壹拾貳集.mp3"), std::string::npos) << r.out;
}

TEST(CaseCli, DefaultsAreRefused) {
  TempDir dir;
  const std::string file = dir.write("x.txt");
  const auto r = RunCli({"preview", "--panel", "大小写", file});
  // With no conversion chosen the page refuses with status 1, and stderr carries the refusal title
  // and text one per line.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "参数设置不正确\n错误信息：字母大小写、数字大小写、繁简转换三者必选其一\n");
}

}  // namespace
}  // namespace corvanel
