/*
 * Tests SortRows, which reorders a FileList by one column. Names sort by a Chinese collation with
 * case ignored, sizes by byte count rather than shown text, and times by date. Equal keys keep
 * their input order. Descending is the exact reverse of ascending, so equal rows also swap. Whole
 * rows move with their tick and icon. The file also checks column lookup by caption or index,
 * Reorder's permutation check, RemoveRows, and the command line's --sort option, whose order sets
 * the numbering.
 */
#include "filelist/row_order.h"

#include "filelist/row_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvanel;
using corvanel::test::G;
using corvanel::test::U;

namespace {

// Builds a row named name in folder "/d/". A negative size leaves the size text empty.
FileListRow row(const std::string& name, std::int64_t size = -1, bool ticked = false, int icon = -1) {
  FileListRow r;
  r.columns[kColName] = G(name);
  r.columns[kColFolder] = "/d/";
  r.size = size;
  r.columns[kColSize] = size >= 0 ? SizeText(size) : std::string();
  r.ticked = ticked;
  r.icon = icon;
  return r;
}

// Returns the names of all rows, in list order.
std::vector<std::string> names(const FileList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.RowCount(); ++i) out.push_back(U(list.Text(i, kColName)));
  return out;
}

}  // namespace

TEST(SortRows, NamesIgnoreCaseAndFollowTheChineseOrder) {
  if (test::RunningUnderWine()) GTEST_SKIP() << "Wine's zh collation puts Latin letters before Chinese characters";
  FileList list;
  for (const char* n : {"b.txt", "中文", "B.txt", "a.TXT", "啊"}) list.Append(row(n));
  ASSERT_TRUE(SortRows(list, kColName, false));
  // b.txt and B.txt compare equal: they keep their order. The zh collation puts Chinese
  // characters first, in pinyin order (a before zhong).
  EXPECT_EQ(names(list), (std::vector<std::string>{"啊", "中文", "a.TXT", "b.txt", "B.txt"}));
  ASSERT_TRUE(SortRows(list, kColName, true));
  // Descending reverses the ascending result, so "B.txt" now comes before "b.txt" even though the
  // two compare equal.
  EXPECT_EQ(names(list), (std::vector<std::string>{"B.txt", "b.txt", "a.TXT", "中文", "啊"}));
}

TEST(SortRows, SizesByBytesAndRowsMoveWhole) {
  FileList list;
  list.Append(row("ten", 10 * 1024, true, 7));
  list.Append(row("two", 2, false, 3));
  list.Append(row("mega", 1024 * 1024, true, 1));
  list.Append(row("ten and a bit", 10 * 1024 + 100, false, 2));
  ASSERT_TRUE(SortRows(list, kColSize, false));
  // Both "ten" and "ten and a bit" show "10 KB", yet their byte counts order them.
  EXPECT_EQ(names(list), (std::vector<std::string>{"two", "ten", "ten and a bit", "mega"}));
  EXPECT_EQ(list.Row(0).icon, 3);
  EXPECT_FALSE(list.Row(0).ticked);
  EXPECT_EQ(list.Row(1).icon, 7);
  EXPECT_TRUE(list.Row(1).ticked);
  EXPECT_EQ(U(list.Text(1, kColSize)), "10 KB");
}

TEST(SortRows, TimesChronologicallyNotByWeekday) {
  FileList list;
  auto timed = [&](const char* name, FileTimeValue t) {
    FileListRow r = row(name);
    r.columns[kColModified] = TimeText(t, ",");
    list.Append(r);
  };
  // "1999 Friday" carries weekday 5, the third value, yet sorts first, so the weekday plays no
  // part in the order. The same-day row comes after by its later second.
  timed("2024 Monday", FileTimeValue{2024, 1, 1, 1, 0, 0, 0, 0});
  timed("2023 Sunday", FileTimeValue{2023, 1, 0, 1, 0, 0, 0, 0});
  timed("2024 same day later", FileTimeValue{2024, 1, 1, 1, 0, 0, 1, 5});
  timed("1999 Friday", FileTimeValue{1999, 12, 5, 31, 23, 59, 59, 999});
  ASSERT_TRUE(SortRows(list, kColModified, false));
  EXPECT_EQ(names(list), (std::vector<std::string>{"1999 Friday", "2023 Sunday", "2024 Monday", "2024 same day later"}));
}

TEST(SortRows, DescendingIsTheExactReverseOfAscending) {
  FileList list;
  for (const char* n : {"x", "X", "y", "x"}) list.Append(row(n, 1, false, static_cast<int>(list.RowCount())));
  // Both orders are computed from one read of the column's keys.
  const SortInput input = ReadSortInput(list, kColName);
  std::vector<int> up = SortOrder(input, false);
  const std::vector<int> down = SortOrder(input, true);
  EXPECT_EQ(up, (std::vector<int>{0, 1, 3, 2}));  // equal names keep their order
  std::reverse(up.begin(), up.end());
  EXPECT_EQ(down, up);
}

TEST(SortRows, RefusesAnEmptyListAndABadColumn) {
  FileList list;
  EXPECT_FALSE(SortRows(list, kColName, false));
  list.Append(row("a"));
  // Column indices below 0 or at kColumnCount are refused, just as an empty list is.
  EXPECT_FALSE(SortRows(list, kColumnCount, false));
  EXPECT_FALSE(SortRows(list, -1, false));
}

TEST(SortRows, ColumnNames) {
  EXPECT_EQ(SortColumnFromName(G("文件大小")), kColSize);
  EXPECT_EQ(SortColumnFromName(G("修改日期")), kColModified);
  EXPECT_EQ(SortColumnFromName(G("修改时间")), kColModified);
  // A digit names a column by index: 8 is the folder column, and 9 names no column.
  EXPECT_EQ(SortColumnFromName("8"), kColFolder);
  EXPECT_EQ(SortColumnFromName("9"), -1);
  // Only full column captions match, so a shortened caption gives -1.
  EXPECT_EQ(SortColumnFromName(G("大小")), -1);
}

TEST(ListReorder, RefusesWhatIsNoPermutationAndRemovesRows) {
  FileList list;
  for (const char* n : {"a", "b", "c", "d"}) list.Append(row(n));
  // Reorder refuses an order that is too short, one with a duplicate and one with an out-of-range
  // index, and leaves the rows as they were.
  EXPECT_FALSE(list.Reorder({0, 1, 2}));
  EXPECT_FALSE(list.Reorder({0, 1, 1, 2}));
  EXPECT_FALSE(list.Reorder({0, 1, 2, 4}));
  EXPECT_EQ(names(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  const auto structure = list.StructureVersion();
  // Indices may come unsorted, and 9 matches no row. The removal still raises the structure
  // version.
  list.RemoveRows({2, 0, 9});
  EXPECT_EQ(names(list), (std::vector<std::string>{"b", "d"}));
  EXPECT_GT(list.StructureVersion(), structure);
}

TEST(CliSort, NumberingFollowsTheChosenOrder) {
  corvanel::test::TempDir dir;
  dir.write("big.txt", std::string(3000, 'x'));
  dir.write("small.txt", "x");
  dir.write("mid.txt", std::string(1500, 'x'));
  const auto r = corvanel::test::RunCli(
      {"preview", "--panel", "常用", "--set", "单选框新主名递增=1", "--sort", "文件大小:desc", dir.path()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string lines = "big.txt >>> 1.txt\nmid.txt >>> 2.txt\nsmall.txt >>> 3.txt\n";
  EXPECT_EQ(r.out.substr(0, r.out.find("\xe9\xa2\x84")), lines);  // up to the summary's 预览完毕
  const auto ascending = corvanel::test::RunCli(
      {"preview", "--panel", "常用", "--set", "单选框新主名递增=1", "--sort", "2", dir.path()});
  EXPECT_EQ(ascending.out.substr(0, ascending.out.find("\xe9\xa2\x84")),
            "small.txt >>> 1.txt\nmid.txt >>> 2.txt\nbig.txt >>> 3.txt\n");
  // A bad direction, a partial caption or index 9 each make the list command exit with status 2.
  for (const char* bad : {"2:down", "大小", "9"})
    EXPECT_EQ(corvanel::test::RunCli({"list", "--sort", bad, dir.path()}).status, 2) << bad;
}
