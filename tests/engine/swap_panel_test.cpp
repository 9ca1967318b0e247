/*
 * Tests SwapAroundMarker, which exchanges the text on the two sides of a marker. It also tests the
 * example line, the help balloon and the command-line panel that applies the swap to mp3 files.
 * The helpers marker and newMarker build settings from the defaults and change only the marker
 * search or the text put between the swapped halves. Table cases cover the first or last
 * occurrence, markers at either end, a missing marker, case folding, and a replacement marker that
 * counts only when changeMarker is set.
 */
#include "engine/swap_panel.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;
using test::RunCli;
using test::TempDir;

// Builds settings that search for m. fromRight picks the last occurrence instead of the first.
SwapSettings marker(const char* m, bool fromRight = false, bool caseSensitive = false) {
  SwapSettings s = SwapSettings{};
  s.marker = G(m);
  s.fromRight = fromRight;
  s.caseSensitive = caseSensitive;
  return s;
}

// Builds settings that keep the default search marker but put m between the swapped halves. An
// empty m joins the halves directly.
SwapSettings newMarker(const char* m) {
  SwapSettings s = SwapSettings{};
  s.changeMarker = true;
  s.newMarker = G(m);
  return s;
}

TEST(SwapAroundMarker, Cases) {
  // The new marker is typed but changeMarker stays false, so the swap keeps the marker it found.
  SwapSettings typedButOff = SwapSettings{};
  typedButOff.newMarker = "_";
  struct Case {
    const char* name;
    SwapSettings settings;
    const char* text;  // UTF-8
    const char* expected;
  } cases[] = {
      {"default marker", SwapSettings{}, "有一种爱叫做放手 - 23", "23 - 有一种爱叫做放手"},
      {"first occurrence", marker(" - "), "A - B - C", "B - C - A"},
      {"last occurrence", marker(" - ", true), "A - B - C", "C - A - B"},
      {"marker at the start", marker(" - "), " - B", "B - "},
      {"marker at the end", marker(" - "), "A - ", " - A"},
      {"not found", marker(" - "), "A-B", "A-B"},
      {"new marker", newMarker("_ "), "A - B", "B_ A"},
      {"empty new marker", newMarker(""), "A - B", "BA"},
      {"new marker unchecked", typedButOff, "A - B", "B - A"},
      {"case ignored, marker as typed", marker("X"), "axb", "bXa"},
      {"case sensitive", marker("X", false, true), "axb", "axb"},
      {"chinese marker", marker("的"), "我的歌", "歌的我"},
  };
  // With case ignored, the output carries the marker as typed, so "axb" becomes "bXa". When
  // nothing is found, the text comes back unchanged.
  for (const auto& c : cases) EXPECT_EQ(SwapAroundMarker(c.settings, G(c.text)), G(c.expected)) << c.name;
}

TEST(SwapAroundMarker, MarkerNeverMatchesInsideACharacter) {
  // 0xB0 0xA1 then 0xA1 0xA2: "\xA1\xA1" occurs only across the two characters.
  SwapSettings s = SwapSettings{};
  // A match has to start on a character boundary, so the text comes back unchanged.
  s.marker = "\xA1\xA1";
  EXPECT_EQ(SwapAroundMarker(s, "\xB0\xA1\xA1\xA2"), "\xB0\xA1\xA1\xA2");
}

// The example swaps a fixed sample name. With a marker absent from that name, such as "+", both
// sides of the example are equal.
TEST(UpdateSwapExample, FollowsTheSettings) {
  EXPECT_EQ(UpdateSwapExample(SwapSettings{}),
            G("示例：（有一种爱叫做放手 - 23.mp3）到（23 - 有一种爱叫做放手.mp3）"));
  EXPECT_EQ(UpdateSwapExample(newMarker("_")), G("示例：（有一种爱叫做放手 - 23.mp3）到（23_有一种爱叫做放手.mp3）"));
  EXPECT_EQ(UpdateSwapExample(marker("+")), G("示例：（有一种爱叫做放手 - 23.mp3）到（有一种爱叫做放手 - 23.mp3）"));
}

TEST(SwapHelp, ShowsTheHiddenEditBox) {
  const Refusal help = SwapHelp(SwapSettings{});
  EXPECT_EQ(help.title, G("关于互调文本"));
  EXPECT_EQ(help.text, G("本功能是特别为像“MP3编号和名称互调”等这样的情形而编写的。\r\n\r\n比如，您的文件名是“有一种爱叫做放手 - 23.mp3”,而想要转化的效果是“23 - 有一种爱叫做放手.mp3”，那么就可以以“ - ”字符串为标志，把两边的文本互调过来，而本功能板块就实现了这个效果。"));
  EXPECT_EQ(help.icon, BalloonIcon::Information);
}

TEST(SwapCli, SongTitleAndTrackNumber) {
  TempDir dir;
  // Only the journal and the renamed file remain, with the same content, so the file itself was
  // renamed.
  dir.write("有一种爱叫做放手 - 23.mp3", "x");
  const auto r = RunCli({"rename", "--panel", "互调", "--journal", dir.path() + "/journal",
                         dir.path() + "/有一种爱叫做放手 - 23.mp3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"23 - 有一种爱叫做放手.mp3", "journal"}));
  EXPECT_EQ(dir.read("23 - 有一种爱叫做放手.mp3"), "x");
}

TEST(SwapCli, OnlyMp3FilesTakePart) {
  TempDir dir;
  dir.write("A - B.MP3");
  dir.write("A - B.mp4");
  dir.write("C - D.txt");
  dir.mkdir("E - F.mp3");
  // Only files with an mp3 extension, in any case, take part. The .mp4 file, the .txt file and the
  // folder named like an mp3 are left out, so the count is one.
  const auto r = RunCli({"preview", "--panel", "互调", dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("A - B.MP3 >>> B - A.MP3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n1 个文件参与执行"), std::string::npos) << r.out;
}

TEST(SwapCli, EmptyMarkerIsRefused) {
  TempDir dir;
  dir.write("a - b.mp3");
  // An empty marker given through --set stops the preview with status 1 and writes both refusal
  // lines to stderr.
  const auto r = RunCli({"preview", "--panel", "互调", "--set", "编辑框互调标志=", dir.path() + "/a - b.mp3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "互调标志不能为空\n中间的互调标志不能为空，因为互调文本是参照此互调标志而将两边的文本调转过来的。\n");
}

}  // namespace
}  // namespace corvanel
