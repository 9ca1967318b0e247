/*
 * Checks how the clear page classifies characters and removes the chosen classes from a name.
 * ClassifyChar gives the flags that each character carries. ClearClasses drops every character of
 * a checked class from a subject, and ComputeClear picks that subject from an entry's parts.
 * ClearWidthExclusion unchecks full-width when both widths are checked, and the CLI tests run
 * rename and preview with these settings on real files.
 */
#include "engine/clear_panel.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;
using test::RunCli;
using test::TempDir;

TEST(ClassifyChar, Classes) {
  struct Case {
    const char* c;  // UTF-8
    bool digit, letter, upper, lower, symbol, oneByte, halfSymbol, fullSymbol;
  } cases[] = {
      {"1", true, false, false, false, false, true, false, false},
      {"１", true, false, false, false, false, false, false, false},
      {"a", false, true, false, true, false, true, false, false},
      {"Ａ", false, true, true, false, false, false, false, false},
      {"!", false, false, false, false, true, true, true, false},
      {"！", false, false, false, false, true, false, false, true},
      {".", false, false, false, false, true, true, true, false},
      {"~", false, false, false, false, true, true, true, false},
      {" ", false, false, false, false, false, true, false, false},
      {"　", false, false, false, false, false, false, false, false},
      {"歌", false, false, false, false, false, false, false, false},
      {"。", false, false, false, false, false, false, false, false},
  };
  // Full-width digits and letters count as digit or letter but are not oneByte. Only ASCII
  // punctuation is a half-width symbol, and only full-width punctuation such as ！ is a full-width
  // symbol. Spaces of either width and characters such as 歌 and 。 carry no class flag, so only a
  // width box can remove them.
  for (const auto& c : cases) {
    const CharClasses k = ClassifyChar(G(c.c));
    EXPECT_EQ(k.digit, c.digit) << c.c;
    EXPECT_EQ(k.letter, c.letter) << c.c;
    EXPECT_EQ(k.upper, c.upper) << c.c;
    EXPECT_EQ(k.lower, c.lower) << c.c;
    EXPECT_EQ(k.symbol, c.symbol) << c.c;
    EXPECT_EQ(k.oneByte, c.oneByte) << c.c;
    EXPECT_EQ(k.halfSymbol, c.halfSymbol) << c.c;
    EXPECT_EQ(k.fullSymbol, c.fullSymbol) << c.c;
  }
}

// Builds settings with one or two boolean members set to true through pointers to members, while
// every other field keeps its default. For example, with(&S::fullWidth) checks only that box.
ClearSettings with(bool ClearSettings::*a, bool ClearSettings::*b = nullptr) {
  ClearSettings s;
  s.*a = true;
  if (b) s.*b = true;
  return s;
}

TEST(ClearClasses, Cases) {
  using S = ClearSettings;
  struct Case {
    const char* name;
    ClearSettings settings;
    const char* subject;  // UTF-8
    const char* expected;
  } cases[] = {
      {"nothing checked", S{}, "歌曲01.mp3", "歌曲01.mp3"},
      {"full-width characters", with(&S::fullWidth), "歌曲01.mp3", "01.mp3"},
      {"half-width characters", with(&S::halfWidth), "歌曲01.mp3", "歌曲"},
      {"full-width digits", with(&S::fullDigits), "Ａｂ１２.txt", "Ａｂ.txt"},
      {"upper-case of either width", with(&S::upperLetters), "Ａｂ１２A.txt", "ｂ１２.txt"},
      {"lower-case of either width", with(&S::lowerLetters), "Ａｂ１２.txt", "Ａ１２."},
      {"full-width letters", with(&S::fullLetters), "Ａｂ１２ab.txt", "１２ab.txt"},
      {"half-width letters", with(&S::halfLetters), "Ａｂ１２ab.txt", "Ａｂ１２."},
      {"half-width digits", with(&S::halfDigits), "１2a3", "１a"},
      {"half-width symbols", with(&S::halfSymbols), "a_b!.txt", "abtxt"},
      {"full-width symbols", with(&S::fullSymbols), "a！b!。", "ab!。"},
      {"spaces are no symbols", with(&S::halfSymbols, &S::fullSymbols), "a b　c", "a b　c"},
      {"full-width wins over half-width digits", with(&S::fullWidth, &S::halfDigits), "歌1", "1"},
      {"full-width wins over half-width characters", with(&S::fullWidth, &S::halfWidth), "歌1", "1"},
      {"half-width characters override their classes", with(&S::halfWidth, &S::halfDigits), "歌1a", "歌"},
      {"upper and lower", with(&S::upperLetters, &S::lowerLetters), "AbcＤ", ""},
  };
  // The default subject is the whole name, so extension letters are cleared too, and the dot stays
  // unless half-width symbols are checked: clearing lower case turns Ａｂ１２.txt into Ａ１２. When
  // full-width is checked, half-width classes are ignored and 歌1 keeps 1. When the half-width box
  // is checked, it removes 1 and a from 歌1a regardless of the class boxes.
  for (const auto& c : cases) EXPECT_EQ(ClearClasses(c.settings, G(c.subject)), G(c.expected)) << c.name;
}

TEST(ClearClasses, NameOutsideGbkStaysWhole) {
  // An emoji travels as a GB18030 four-byte sequence whose second byte is the digit
  // range: one multi-byte character, removed whole by the full-width box and never taken
  // for a digit.
  const std::string emoji = G("\xF0\x9F\x98\x80");
  // The two checks below rest on the sequence being four bytes long, so its size is asserted
  // first.
  ASSERT_EQ(emoji.size(), 4u);
  EXPECT_EQ(ClearClasses(with(&ClearSettings::fullWidth), "a" + emoji + "1"), "a1");
  EXPECT_EQ(ClearClasses(with(&ClearSettings::halfDigits), "a" + emoji + "1"), "a" + emoji);
}

TEST(ClearClasses, ObjectChoosesSubject) {
  Entry e;
  e.oldName = "a_b!.txt";
  e.newMain = "a_b!";
  e.newExt = "txt";
  ClearSettings s = with(&ClearSettings::halfSymbols);
  // With mainOnly, only newMain is cleared, so a_b! loses _ and ! while txt keeps its letters.
  s.wholeName = false;
  s.mainOnly = true;
  ComputeClear(s, e);
  EXPECT_EQ(e.newMain, "ab");
  EXPECT_EQ(e.newExt, "txt");
}

TEST(ClearWidthExclusion, UnchecksFullWidthWhenBothAreChecked) {
  ClearSettings s = with(&ClearSettings::fullWidth, &ClearSettings::halfWidth);
  // ClearWidthExclusion edits the settings in place. It returns a warning balloon after unchecking
  // fullWidth, and with a single width checked it returns nothing and leaves the box set.
  const auto balloon = ClearWidthExclusion(s);
  ASSERT_TRUE(balloon);
  EXPECT_FALSE(s.fullWidth);
  EXPECT_TRUE(s.halfWidth);
  EXPECT_EQ(balloon->title, G("全半角不能同时清除"));
  EXPECT_EQ(balloon->text, G("由于字符串是由全角和半角综合组成的，因此若是全角和半角同时清除即无文件名，则命名是不成立的。程序将自动纠正选中。"));
  EXPECT_EQ(balloon->icon, BalloonIcon::Warning);
  ClearSettings one = with(&ClearSettings::fullWidth);
  EXPECT_FALSE(ClearWidthExclusion(one));
  EXPECT_TRUE(one.fullWidth);
}

TEST(ClearCli, FullWidthCharactersOfASongName) {
  TempDir dir;
  dir.write("歌曲01.mp3", "x");
  const auto r = RunCli({"rename", "--panel", "清除", "--set", "选择框清除全角字符=1", "--journal",
                         dir.path() + "/journal", dir.path() + "/歌曲01.mp3"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The journal is written inside dir, so it is listed beside the renamed file.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"01.mp3", "journal"}));
}

// Clearing upper and lower letters from the main name Abc leaves it empty. Rename then skips the
// entry, printing no >>> line and leaving the file in place, while preview still shows the result
// .txt.
TEST(ClearCli, EmptyResultIsSkippedInRenameButShownInPreview) {
  TempDir dir;
  dir.write("Abc.txt");
  const std::vector<std::string> sets = {"--panel", "清除", "--set", "选择框清除大写字母=1", "--set",
                                         "选择框清除小写字母=1", "--set", "单选框清除主名=1"};
  std::vector<std::string> rename = {"rename"};
  rename.insert(rename.end(), sets.begin(), sets.end());
  rename.insert(rename.end(), {"--journal", dir.path() + "/journal", dir.path() + "/Abc.txt"});
  const auto r = RunCli(rename);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find(">>>"), std::string::npos) << r.out;
  EXPECT_TRUE(dir.exists("Abc.txt"));
  std::vector<std::string> preview = {"preview"};
  preview.insert(preview.end(), sets.begin(), sets.end());
  preview.push_back(dir.path() + "/Abc.txt");
  EXPECT_NE(RunCli(preview).out.find("Abc.txt >>> .txt\n"), std::string::npos);
}

}  // namespace
}  // namespace corvanel
