/*
 * Tests how list cells are formatted: size, attribute, time, duration and type texts, path
 * splitting for multibyte names, shared icons and column auto-sizing. It also checks the text
 * lengths FileList keeps for widths. AppendFileRow and AppendFileFacts load rows from file facts.
 * The list formats those cells when they are read, keeps texts written later, and carries them
 * through Reorder and RemoveRows. The longest test runs once for a list shown in columns and once
 * for a list that is not.
 */
#include "filelist/row_text.h"
#include "platform/text_codec.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::G;

TEST(RowText, SizeText) {
  // Sizes step by 1024 and truncate, so 1536 shows "1 KB" and 1048575 shows "1023 KB". TB is the
  // largest unit, so 1099511627776 times 2048 bytes shows "2048 TB".
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0 B"},          {1023, "1023 B"},     {1024, "1 KB"},          {1536, "1 KB"},
      {1048575, "1023 KB"}, {1048576, "1 MB"},   {1073741824, "1GB"},     {-1, "-1 B"},
      {1099511627776LL, "1 TB"}, {1099511627776LL * 2048, "2048 TB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

TEST(RowText, AttributeAndTimeTexts) {
  // Only five attribute names exist, and they always appear in one fixed order. 128 alone gives an
  // empty text.
  EXPECT_EQ(AttributeText(33), G("只读,存档"));
  EXPECT_EQ(AttributeText(16 | 32), G("目录,存档"));
  EXPECT_EQ(AttributeText(128), "");
  EXPECT_EQ(AttributeText(0xFFFFFFFF), G("只读,隐藏,系统,目录,存档"));
  const FileTimeValue t{2010, 5, 3, 12, 14, 30, 5, 123};
  // The third field is the weekday, which is printed first. The separator appears only between the
  // weekday and the date.
  EXPECT_EQ(TimeText(t, ","), G("星期三,2010年5月12日14时30分5秒123毫秒"));
  EXPECT_EQ(TimeText(t, " "), G("星期三 2010年5月12日14时30分5秒123毫秒"));
  // A zero time still prints every part, with weekday 0 shown as Sunday.
  EXPECT_EQ(TimeText(FileTimeValue{}, ","), G("星期日,0年0月0日0时0分0秒0毫秒"));
}

TEST(RowText, DurationText) {
  // Below a second the unit is milliseconds, then seconds, minutes and hours, with at most two
  // decimals and no trailing zeros. 999.999 stays in milliseconds as "1000 毫秒", while 999.99999999
  // already shows "1 秒".
  const std::pair<double, const char*> cases[] = {
      {16, "16 毫秒"},         {1500, "1.5 秒"},     {2000, "2 秒"},
      {90000, "1.5 分"},       {5400000, "1.5 时"},  {1.0 / 3, "0.33 毫秒"},
      {999.999, "1000 毫秒"},  {999.99999999, "1 秒"}, {0, "0 毫秒"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(DurationText(ms), G(text)) << ms;
}

TEST(RowText, TypeText) {
  // No extension gives the plain-file text. An unknown extension is upper-cased before the suffix.
  // For txt, only a non-empty text is required.
  EXPECT_EQ(TypeText(""), G("无格式文件"));
  EXPECT_EQ(TypeText("XyZ"), G("XYZ 文件"));
  EXPECT_FALSE(TypeText("txt").empty());
}

TEST(RowText, SplitRowPath) {
  std::string dir, name;
  // The folder part keeps its trailing slash.
  EXPECT_TRUE(SplitRowPath("/a/b.txt", dir, name));
  EXPECT_EQ(dir, "/a/");
  EXPECT_EQ(name, "b.txt");
  name = "unchanged";
  // A path that ends in a slash fills dir and leaves name untouched.
  EXPECT_TRUE(SplitRowPath("/a/", dir, name));
  EXPECT_EQ(dir, "/a/");
  EXPECT_EQ(name, "unchanged");
  EXPECT_TRUE(SplitRowPath(G("C:/乗/淺水灣文件.txt"), dir, name));  // 乗 and 淺 end in 0x5C
  EXPECT_EQ(dir, G("C:/乗/"));
  EXPECT_EQ(name, G("淺水灣文件.txt"));
  EXPECT_TRUE(SplitRowPath(G("/a/淺"), dir, name));
  EXPECT_EQ(dir, "/a/");
  EXPECT_EQ(name, G("淺"));
  // Only rooted paths split. A relative path, a drive-relative path and an empty one all fail.
  EXPECT_FALSE(SplitRowPath("relative/x", dir, name));
  EXPECT_FALSE(SplitRowPath("C:relative", dir, name));
  EXPECT_FALSE(SplitRowPath("", dir, name));
}

TEST(RowText, IconsAreSharedPerExtensionExceptFoldersAndProgramFiles) {
  FileList list;
  IconCache cache;
  const FileTimes none{};
  const int a = AppendFileRow(list, "/d/a.txt", 128, 1, none, "txt", false, cache);
  const int b = AppendFileRow(list, "/d/b.txt", 128, 1, none, "txt", false, cache);
  const int c = AppendFileRow(list, "/d/c.exe", 128, 1, none, "exe", false, cache);
  const int d = AppendFileRow(list, "/d/d.exe", 128, 1, none, "exe", false, cache);
  const int e = AppendFileRow(list, "/d/E.EXE", 128, 1, none, "EXE", false, cache);
  const int f = AppendFileRow(list, "/d/F.EXE", 128, 1, none, "EXE", false, cache);
  const int g = AppendFileRow(list, "/d/sub", 16, 0, none, "", true, cache);
  // The two txt rows share an icon, and the two EXE rows share one, while the two exe rows get
  // separate icons. With the folder, that makes 5 icons.
  EXPECT_EQ(list.Icon(a), list.Icon(b));
  EXPECT_NE(list.Icon(c), list.Icon(d));
  EXPECT_EQ(list.Icon(e), list.Icon(f));
  EXPECT_EQ(list.IconCount(), 5);
  EXPECT_EQ(list.Text(g, kColType), G("文件夹"));
  EXPECT_EQ(list.Text(g, kColFolder), "/d/");
  EXPECT_EQ(list.Text(a, kColSize), "1 B");
}

TEST(RowText, AutoSizeColumnsUsesBytesAndAMinimumOfNine) {
  FileList list;
  AutoSizeColumns(list);
  EXPECT_EQ(list.ColumnWidth(0), 100);  // no rows: unchanged
  FileListRow row;
  row.columns[kColName] = "abc";
  row.columns[kColFolder] = std::string(20, 'x');
  list.Append(row);
  AutoSizeColumns(list);
  EXPECT_EQ(list.ColumnWidth(0), 102);
  // A width is 6 per byte plus 12, counting at least 9 bytes. The 20 folder bytes give 132, and
  // the empty preview gets 6*9+12=66.
  EXPECT_EQ(list.ColumnWidth(kColFolder), 6 * 20 + 12);
  EXPECT_EQ(list.ColumnWidth(kColPreview), 6 * 9 + 12);
}

// The lengths the list keeps for column widths agree with the texts, whatever the value.
TEST(RowText, TextLengthsMatchTheTexts) {
  for (const std::int64_t bytes : std::initializer_list<std::int64_t>{0, 7, 1023, 1024, 99999999, 1073741824, 1099511627776LL * 3, -1})
    EXPECT_EQ(SizeTextLength(bytes), SizeText(bytes).size()) << bytes;
  for (std::uint32_t a = 0; a < 64; ++a) EXPECT_EQ(AttributeTextLength(a), AttributeText(a).size()) << a;
  // The values include kNoFileTime and a negative count. Each one's measured length must equal the
  // length of its formatted text.
  for (const std::int64_t ms : std::initializer_list<std::int64_t>{kNoFileTime, 0, 999, 1700000000123, -86400001, 253402300799999}) {
    const FileTimeValue t = FileTimeFromMilliseconds(ms);
    // The second argument is the separator length, 1 for a comma.
    EXPECT_EQ(TimeTextLength(t, 1), TimeText(t, ",").size()) << ms;
    // Any separator, however long, stands where the comma stands.
    std::string longer = TimeText(t, ",");
    // Only the first comma is replaced, the one after the weekday.
    longer.replace(longer.find(','), 1, std::string(40, '-'));
    EXPECT_EQ(TimeText(t, std::string(40, '-')), longer) << ms;
  }
}

// A loaded row formats its texts from its facts exactly as the texts were formatted when
// stored; written texts replace them and follow their rows through a reorder and a removal;
// the longest lengths follow the rows, shrinking when the longest text goes. A list not
// shown in columns (the command line's) measures when asked and gives the same lengths;
// its UTF-8 texts are those of the GBK texts.
TEST(RowText, RowsOfFactsFormatWhenReadAndKeepWrittenTexts) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    FileList list;
    list.SetShownInColumns(shown);
    IconCache cache;
    // Two times come from Unix seconds, the second one 365 days after the epoch. The third is a
    // zero value.
    const FileTimes times{platform::FromUnix(1700000000, 123000000), platform::FromUnix(86400 * 365, 0),
                          FileTimeValue{}};
    const int a = AppendFileRow(list, "/d/a.txt", 33, 2048, times, "txt", false, cache);
    const int b = AppendFileRow(list, "/d/longer-name.txt", 128, 5, FileTimes{}, "txt", false, cache);
    const FileListRow row = list.Row(a);
    // The preview is empty, size 2048 shows "2 KB", each time is formatted with a comma, and the
    // folder is the directory part of the path.
    const std::array<std::string, kColumnCount> expected = {
        "a.txt", "", "2 KB", TypeText("txt"), G("只读,存档"), TimeText(times[0], ","), TimeText(times[1], ","),
        TimeText(FileTimeValue{}, ","), "/d/"};
    EXPECT_EQ(row.columns, expected);
    EXPECT_EQ(row.size, 2048);

    std::array<std::size_t, kColumnCount> longest{};
    ASSERT_TRUE(list.LongestTexts(longest));
    // The longest name is the second row's, at 15 bytes.
    EXPECT_EQ(longest[kColName], std::string("longer-name.txt").size());
    EXPECT_EQ(longest[kColAttributes], G("只读,存档").size());
    list.ReadRows([&](const FileList::Rows& rows) {
      for (int k = 0; k < kColumnCount; ++k) {
        std::string utf8 = "x";
        // AppendUtf8Text appends to what utf8 already holds, so the "x" prefix stays in front.
        rows.AppendUtf8Text(static_cast<std::size_t>(a), k, utf8);
        EXPECT_EQ(utf8, "x" + platform::GbkToUtf8Lossy(expected[static_cast<std::size_t>(k)])) << k;
      }
      return 0;
    });

    // Writing a shorter name into row b leaves "a.txt" as the longest, so the kept maximum
    // shrinks.
    EXPECT_TRUE(list.SetText(b, kColName, "b.dat"));
    EXPECT_TRUE(list.SetText(a, kColPreview, "preview of a"));
    ASSERT_TRUE(list.LongestTexts(longest));
    EXPECT_EQ(longest[kColName], std::string("a.txt").size());
    EXPECT_EQ(longest[kColPreview], std::string("preview of a").size());

    // Written texts stay with their rows. Row a's preview and size text move to index 1.
    ASSERT_TRUE(list.Reorder({1, 0}));
    EXPECT_EQ(list.Text(0, kColName), "b.dat");
    EXPECT_EQ(list.Text(0, kColPreview), "");
    EXPECT_EQ(list.Text(1, kColPreview), "preview of a");
    EXPECT_EQ(list.Text(1, kColSize), "2 KB");
    list.RemoveRows({1});
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.Row(0).columns[kColName], "b.dat");
    ASSERT_TRUE(list.LongestTexts(longest));
    // Only b remains. It has no preview and attribute 128, which shows no text, so both maxima are
    // 0.
    EXPECT_EQ(longest[kColPreview], 0u);
    EXPECT_EQ(longest[kColAttributes], 0u);  // 128 shows no text
    list.SetColumnWidth(kColName, 7);
    AutoSizeColumns(list);
    // A shown list recomputes the name column to 6*(9+6)+12=102. A list not shown keeps the 7 set
    // just before.
    EXPECT_EQ(list.ColumnWidth(kColName), shown ? 6 * (9 + 6) + 12 : 7);
  }
}

// Rows loaded without facts show only their name and folder.
TEST(RowText, RowsWithoutFactsShowNameAndFolderOnly) {
  FileList list;
  IconCache cache;
  FileFacts facts;
  facts.size = 10;
  facts.attributes = 1;
  // With both flags false, only name and folder are filled, even though the facts carry a size and
  // attributes.
  const int r = AppendFileFacts(list, "/d/", "x.txt", facts, "txt", false, false, cache);
  std::array<std::string, kColumnCount> expected{};
  expected[kColName] = "x.txt";
  expected[kColFolder] = "/d/";
  EXPECT_EQ(list.Row(r).columns, expected);
}
