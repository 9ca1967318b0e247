/*
 * Tests FindNext, which searches a FileList one row at a time from a shared atomic position and
 * returns the matching row index or -1. It posts its result or its refusal as a balloon on a
 * RecordingNotifier. Each call leaves the position one past the hit, or resets it to 0 when
 * nothing more matches. The checks in each test therefore depend on the order of the calls before
 * them. fill builds the rows, and lastBalloon reads back the newest message.
 */
#include "run/list_find.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;
using test::U;

// Sets only the name, preview and size columns of each row; any other column keeps its default
// value.
void fill(FileList& list, std::initializer_list<std::array<const char*, 3>> rows) {
  for (const auto& r : rows) {
    FileListRow row;
    row.columns[kColName] = G(r[0]);
    row.columns[kColPreview] = G(r[1]);
    row.columns[kColSize] = G(r[2]);
    list.Append(row);
  }
}

// Needs at least one recorded balloon, because back() on an empty vector is undefined.
std::string lastBalloon(const RecordingNotifier& n) {
  const auto b = n.Balloons().back();
  return U(b.title) + "|" + U(b.text);
}

TEST(FindNext, WalksThroughTheMatchesThenStartsAgain) {
  FileList list;
  fill(list, {{"a.txt", "", "1 B"}, {"b.doc", "", "2 B"}, {"c.TXT", "", "3 B"}, {"d.txt", "", "4 B"}});
  RecordingNotifier n;
  std::atomic<int> position{0};
  FindSettings s;
  s.text = "txt";
  EXPECT_EQ(FindNext(list, n, s, position), 0);
  EXPECT_EQ(lastBalloon(n), "找到|于第 1 条找到匹配项目：\r\na.txt");
  EXPECT_EQ(n.Balloons().back().icon, BalloonIcon::Warning);
  // The first hit at row 0 left position at 1, so b.doc is passed over and c.TXT at row 2 matches
  // case-insensitively; position then becomes 3.
  EXPECT_EQ(FindNext(list, n, s, position), 2);
  EXPECT_EQ(position.load(), 3);
  EXPECT_EQ(FindNext(list, n, s, position), 3);
  // Starting from 4, which is past the last row, there is no match, so the position goes back to 0
  // and the next call finds row 0 again.
  EXPECT_EQ(FindNext(list, n, s, position), -1);
  EXPECT_EQ(lastBalloon(n), "找不到|已经找不到啦若继续查找或修改查找字符\r\n将从头开始查找。");
  EXPECT_EQ(position.load(), 0);
  EXPECT_EQ(FindNext(list, n, s, position), 0);
  // Case-sensitive: c.TXT no longer matches.
  s.caseSensitive = true;
  // Starting at row 1, the case-sensitive search skips c.TXT at row 2 and lands on d.txt at row 3.
  position = 1;
  EXPECT_EQ(FindNext(list, n, s, position), 3);
}

TEST(FindNext, AllColumnsAreJoinedWithoutSeparators) {
  FileList list;
  fill(list, {{"b.doc", "", "2 B"}, {"a.txt", "", "1 B"}});
  RecordingNotifier n;
  std::atomic<int> position{0};
  FindSettings s;
  // "txt1" exists only in the joined text "a.txt" + "" + "1 B" = "a.txt1 B", so a search of the
  // default single column fails.
  s.text = "txt1";
  EXPECT_EQ(FindNext(list, n, s, position), -1);
  s.allColumns = true;
  EXPECT_EQ(FindNext(list, n, s, position), 1);
  s.column = kColSize;
  s.allColumns = false;
  s.text = "2 B";
  position = 0;
  EXPECT_EQ(FindNext(list, n, s, position), 0);
}

TEST(FindNext, WildcardsAndRefusals) {
  FileList list;
  fill(list, {{"a.txt", "", ""}, {"b.txt.bak", "", ""}});
  RecordingNotifier n;
  std::atomic<int> position{5};  // beyond the rows: from the top
  FindSettings s;
  s.text = "*.TXT";
  s.wildcard = true;
  // A position of 5 starts from the top. "*.TXT" matches a.txt but not b.txt.bak, so the pattern
  // has to cover the whole text.
  EXPECT_EQ(FindNext(list, n, s, position), 0);
  EXPECT_EQ(FindNext(list, n, s, position), -1);
  s.caseSensitive = true;
  // The earlier -1 reset the position to 0, so this scans every row; ".TXT" now fails against the
  // lowercase names.
  EXPECT_EQ(FindNext(list, n, s, position), -1);

  position = 2;
  s.text.clear();
  // An empty search text is refused with a balloon and leaves the position at 2, as does an empty
  // list below.
  EXPECT_EQ(FindNext(list, n, s, position), -1);
  EXPECT_EQ(lastBalloon(n), "空|查找源字符串不能为空");
  FileList empty;
  s.text = "a";
  EXPECT_EQ(FindNext(empty, n, s, position), -1);
  EXPECT_EQ(lastBalloon(n), "空|当前列表框中没有项目");
  EXPECT_EQ(position.load(), 2);
}

}  // namespace
}  // namespace corvanel
