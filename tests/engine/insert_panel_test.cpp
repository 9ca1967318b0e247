/*
 * Tests inserting text at a numbered position in a name. InsertAt counts positions from the left
 * or, with direction 1, from the right, and it clamps an out-of-range position or skips it when
 * asked. ComputeInsert gives an extension to a file that has none, and the CLI insert panel is
 * checked through setting keys in a temporary folder.
 */
#include "engine/insert_panel.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;
using test::RunCli;
using test::TempDir;

// Builds insert settings with the position string stored as typed; direction 0 counts from the
// left and 1 from the right, as the table shows.
InsertSettings at(const char* position, int direction = 0, bool skip = false, const char* text = "X") {
  InsertSettings s;
  s.position = position;
  s.direction = direction;
  s.skipOutOfRange = skip;
  s.text = G(text);
  return s;
}

TEST(InsertAt, Cases) {
  // Positions are 1-based slots: on "abc", 1 is before "a" and 4 is after "c". Counting from the
  // right reverses this, so 1 is the end and 4 the front. Position 0, an empty string and
  // negatives clamp to the first slot, and too-large positions clamp to the last. skipOutOfRange
  // leaves such subjects unchanged instead, and on an empty subject even position 1 counts as out
  // of range.
  struct Case {
    InsertSettings settings;
    const char* subject;  // UTF-8
    const char* expected;
  } cases[] = {
      {at("1"), "abc", "Xabc"},
      {at("2"), "abc", "aXbc"},
      {at("3"), "abc", "abXc"},
      {at("4"), "abc", "abcX"},
      {at("0"), "abc", "Xabc"},
      {at(""), "abc", "Xabc"},
      {at("-5"), "abc", "Xabc"},
      {at("99"), "abc", "abcX"},
      {at("0", 0, true), "abc", "abc"},
      {at("4", 0, true), "abc", "abc"},
      {at("3", 0, true), "abc", "abXc"},
      {at("1", 1), "abc", "abcX"},
      {at("2", 1), "abc", "abXc"},
      {at("3", 1), "abc", "aXbc"},
      {at("4", 1), "abc", "Xabc"},
      {at("0", 1), "abc", "abcX"},
      {at("4", 1, true), "abc", "abc"},
      {at("2"), "歌曲", "歌X曲"},
      {at("2", 1, false, "新"), "歌曲", "歌新曲"},
      {at("1"), "", "X"},
      {at("1", 0, true), "", ""},
      {at("2", 0, false, ""), "abc", "abc"},
  };
  // Both subject and expected go through the same conversion, so the rows can be written as
  // readable text.
  for (const auto& c : cases)
    EXPECT_EQ(InsertAt(c.settings, G(c.subject)), G(c.expected))
        << c.subject << " at " << c.settings.position << " direction " << c.settings.direction;
}

// The extension is empty, so position 3 clamps and the inserted "X" becomes the whole new
// extension. With skipOutOfRange the extension stays empty.
TEST(InsertAt, ExtensionOfAFileWithoutOne) {
  Entry e;
  e.oldName = "name";
  e.newMain = "name";
  InsertSettings s = at("3");
  s.wholeName = false;
  s.extOnly = true;
  Entry gains = e;
  ComputeInsert(s, gains);
  EXPECT_EQ(gains.newMain, "name");
  EXPECT_EQ(gains.newExt, "X");
  s.skipOutOfRange = true;
  Entry stays = e;
  ComputeInsert(s, stays);
  EXPECT_EQ(stays.newExt, "");
}

TEST(InsertCli, PositionsFromTheLeft) {
  const char* results[] = {"Xabc.txt", "aXbc.txt", "abXc.txt", "abcX.txt"};
  for (int position = 1; position <= 4; ++position) {
    TempDir dir;
    dir.write("abc.txt");
    // Only the main name "abc" is edited, so each position from 1 to 4 moves "X" through the four
    // slots while ".txt" stays.
    const auto r = RunCli({"rename", "--panel", "插入", "--set", "单选框插入主名=1", "--set",
                           "编辑框全部插入位置=" + std::to_string(position), "--set", "编辑框全部插入字符=X",
                           "--journal", dir.path() + "/journal", dir.path() + "/abc.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.list(), (std::vector<std::string>{results[position - 1], "journal"})) << position;
  }
}

TEST(InsertCli, DirectionByItemTextAndWholeName) {
  TempDir dir;
  dir.write("abc.txt");
  // The direction is chosen by its item text rather than a number. No main-only switch is given,
  // so the whole name "abc.txt" is the subject and "X" lands after the extension.
  const auto r = RunCli({"preview", "--panel", "插入", "--set", "组合框全部插入方向=从右边算起", "--set",
                         "编辑框全部插入位置=1", "--set", "编辑框全部插入字符=X", dir.path() + "/abc.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("abc.txt >>> abc.txtX\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace corvanel
