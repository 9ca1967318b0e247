/*
 * Tests removing the text to the left or right of a target string or position in a name, with an
 * optional replacement. It also covers which part of an entry is edited, and how the CLI rename
 * and preview commands apply the delete panel. The helpers text() and position() build
 * DeleteSettings for the two target modes. A table drives DeleteAround directly, ComputeDelete is
 * checked against an Entry, and the CLI tests run the program in a fresh temporary folder,
 * checking exit status, printed output and the files left behind.
 */
#include "engine/delete_panel.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;
using test::RunCli;
using test::TempDir;

// One row of the DeleteAround table; name is streamed with a failed expectation so the row can be
// identified.
struct DeleteCase {
  const char* name;
  DeleteSettings settings;
  std::string subject;  // GBK
  std::string expected;
};

// Builds text-target settings: right selects deleting the right side, otherwise the left, so
// exactly one of leftSide and rightSide is set. The target mode and the object (the whole name, as
// ObjectChoosesSubject relies on) stay at the DeleteSettings defaults.
DeleteSettings text(const char* target, bool right = false, bool keep = false, bool reverse = false,
                    const char* replacement = "") {
  DeleteSettings s;
  s.source = G(target);
  s.leftSide = !right;
  s.rightSide = right;
  s.keepTarget = keep;
  s.reverse = reverse;
  s.replacement = G(replacement);
  return s;
}

// Builds position-target settings and turns text mode off explicitly. The position string d is
// stored as typed, and it is counted in characters unless bytes is set.
DeleteSettings position(const char* d, bool right, bool bytes = false, const char* replacement = "") {
  DeleteSettings s;
  s.targetText = false;
  s.targetPosition = true;
  s.source = d;
  s.leftSide = !right;
  s.rightSide = right;
  s.positionInBytes = bytes;
  s.replacement = G(replacement);
  return s;
}

TEST(DeleteAround, Cases) {
  // With case sensitivity on, the target "X" does not match the "x" in "axb", so that row keeps
  // its subject.
  DeleteSettings caseSensitive = text("X");
  caseSensitive.caseSensitive = true;
  // Worked rules: for "abc-def.txt" and "-", left deletes "abc-" and right deletes "-def.txt".
  // Reverse searches for the last match instead of the first. A position n on the right keeps the
  // first n-1 characters, while on the left it deletes the first n. The replacement is added only
  // when something was deleted, as the not-found, keep-at-start and position-0-left rows show.
  // Out-of-range positions, including values past 32 bits, clamp to deleting nothing or
  // everything.
  const DeleteCase cases[] = {
      {"left", text("-"), G("abc-def.txt"), G("def.txt")},
      {"left keeping target", text("-", false, true), G("abc-def.txt"), G("-def.txt")},
      {"right", text("-", true), G("abc-def.txt"), G("abc")},
      {"right keeping target", text("-", true, true), G("abc-def.txt"), G("abc-")},
      {"forward finds first", text("-"), G("a-b-c.txt"), G("b-c.txt")},
      {"reverse finds last", text("-", false, false, true), G("a-b-c.txt"), G("c.txt")},
      {"left with replacement", text("-", false, false, false, "X"), G("abc-def.txt"), G("Xdef.txt")},
      {"right with replacement", text("-", true, false, false, "X"), G("abc-def.txt"), G("abcX")},
      {"not found keeps subject", text("+", false, false, false, "X"), G("abc-def.txt"), G("abc-def.txt")},
      {"empty subject", text("-"), G(""), G("")},
      {"case ignored by default", text("x"), G("aXb"), G("b")},
      {"case sensitive", caseSensitive, G("axb"), G("axb")},
      {"target at the start keeping it adds nothing", text("a", false, true, false, "R"), G("abc"), G("abc")},
      {"chinese target", text("的"), G("我的歌.mp3"), G("歌.mp3")},
      {"position chars right", position("2", true), G("一二三四"), G("一")},
      {"position bytes right keeps half a character", position("2", true, true), G("一二三四"), std::string("\xD2")},
      {"position chars left", position("2", false), G("一二三四"), G("三四")},
      {"position bytes left", position("2", false, true), G("abcd"), G("cd")},
      {"position 0 left deletes nothing", position("0", false, false, "R"), G("abcd"), G("abcd")},
      {"position 0 right deletes all", position("0", true, false, "R"), G("abcd"), G("R")},
      {"empty position right deletes all", position("", true, false, "R"), G("abcd"), G("R")},
      {"position beyond right deletes nothing", position("9", true, false, "R"), G("abcd"), G("abcd")},
      {"position beyond left deletes all", position("9", false, false, "R"), G("abcd"), G("R")},
      {"position beyond left in bytes", position("9", false, true, "R"), G("abcd"), G("R")},
      {"huge position", position("99999999999", false, false, "R"), G("abcd"), G("R")},
      {"negative huge position", position("-99999999999", true, true, "R"), G("abcd"), G("R")},
  };
  // Each row's name is attached so a failure shows which case broke.
  for (const auto& c : cases) EXPECT_EQ(DeleteAround(c.settings, c.subject), c.expected) << c.name;
}

TEST(DeleteAround, ChineseTargetIgnoringCaseMatchesOnlyThatCharacter) {
  // 0x81 0x41 and 0x81 0x61 are different characters; folding the second byte would
  // take one for the other.
  DeleteSettings s = text("");
  // The source is assigned raw bytes directly, replacing the empty target that text() set.
  s.source = "\x81\x41";
  EXPECT_EQ(DeleteAround(s, "x\x81\x61y"), "x\x81\x61y");
  // Only the exact two-byte character matches, and everything up to and including it is deleted,
  // leaving "y".
  EXPECT_EQ(DeleteAround(s, "x\x81\x41y"), "y");
}

TEST(DeleteAround, TargetNeverStartsInsideACharacter) {
  // "\xB0\xA1" followed by "\xA1\xA2": the bytes "\xA1\xA2" also occur from the second byte.
  DeleteSettings s = text("");
  s.source = "\xA1\xA2";
  // The only byte match starts on a trail byte, so no target is found and the subject is returned
  // unchanged.
  EXPECT_EQ(DeleteAround(s, "\xB0\xA1\xA2" "b"), "\xB0\xA1\xA2" "b");
}

// The same settings act on different parts of the entry. On the whole name "abc-def.txt", deleting
// right of "-" leaves "abc" and no extension. With mainOnly, only newMain changes and "txt" stays.
// With extOnly, position 2 on the right cuts "txt" to "t".
TEST(DeleteSettings, ObjectChoosesSubject) {
  Entry e;
  e.oldName = "abc-def.txt";
  e.newMain = "abc-def";
  e.newExt = "txt";
  DeleteSettings s = text("-", true);
  Entry whole = e;
  ComputeDelete(s, whole);
  EXPECT_EQ(whole.newMain, "abc");
  EXPECT_EQ(whole.newExt, "");
  s.wholeName = false;
  s.mainOnly = true;
  Entry main = e;
  ComputeDelete(s, main);
  EXPECT_EQ(main.newMain, "abc");
  EXPECT_EQ(main.newExt, "txt");
  DeleteSettings ext = position("2", true);
  ext.wholeName = false;
  ext.extOnly = true;
  Entry extOnly = e;
  ComputeDelete(ext, extOnly);
  EXPECT_EQ(extOnly.newMain, "abc-def");
  EXPECT_EQ(extOnly.newExt, "t");
}

// The source is "-" for every variant, and each extra --set reproduces one of the first four
// DeleteAround rows: plain left, keeping the target, right side, and right side keeping the
// target.
TEST(DeleteCli, FourTargetTextVariants) {
  struct Variant {
    std::vector<std::string> sets;
    const char* result;
  } variants[] = {
      {{}, "def.txt"},
      {{"--set", "选择框保留目标字符串=1"}, "-def.txt"},
      {{"--set", "单选框删除右边字符串=1"}, "abc"},
      {{"--set", "单选框删除右边字符串=1", "--set", "选择框保留目标字符串=1"}, "abc-"},
  };
  for (const auto& v : variants) {
    // A fresh folder per variant keeps each rename independent of the previous one.
    TempDir dir;
    dir.write("abc-def.txt", "x");
    std::vector<std::string> args = {"rename", "--panel", "删除", "--set", "编辑框删除源=-",
                                     "--journal", dir.path() + "/journal"};
    args.insert(args.end(), v.sets.begin(), v.sets.end());
    args.push_back(dir.path() + "/abc-def.txt");
    const auto r = RunCli(args);
    EXPECT_EQ(r.status, 0) << v.result << r.err;
    // The rename report prints each change as "old >>> new" on its own line.
    EXPECT_NE(r.out.find(std::string("abc-def.txt >>> ") + v.result + "\n"), std::string::npos) << r.out;
    // The folder must hold only the renamed file and the journal, with the original content
    // unchanged.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{v.result, "journal"}));
    EXPECT_EQ(dir.read(v.result), "x");
  }
}

TEST(DeleteCli, PositionModeCountsCharacters) {
  TempDir dir;
  dir.write("一二三四.txt");
  // Position 2 from the right on the main name only keeps the first character, so "一二三四.txt"
  // becomes "一.txt" and the extension is untouched.
  const auto r = RunCli({"rename", "--panel", "删除", "--set", "单选框删除目标位置=1", "--set",
                         "编辑框删除源=2", "--set", "单选框删除右边字符串=1", "--set", "单选框删除主名=1",
                         "--journal", dir.path() + "/journal", dir.path() + "/一二三四.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.exists("一.txt"));
}

TEST(DeleteCli, EmptyTargetTextIsRefused) {
  TempDir dir;
  dir.write("abc-def.txt");
  // No source is set, so the text target is empty and preview must stop with status 1 and the
  // two-line message.
  const auto r = RunCli({"preview", "--panel", "删除", dir.path() + "/abc-def.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "参数设置不正确\n您选择了目标字符串模式，因此该字符串不允许空。\n");
  // Position mode has no check.
  const auto pos = RunCli({"preview", "--panel", "删除", "--set", "单选框删除目标位置=1",
                           dir.path() + "/abc-def.txt"});
  EXPECT_EQ(pos.status, 0) << pos.err;
}

}  // namespace
}  // namespace corvanel
