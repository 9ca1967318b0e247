/*
 * Tests for the helpers behind the preview pane: file extension and ASCII lowering on GBK names,
 * merging ID3v1 and ID3v2 fields into one summary line, the limits of a text preview, UTF-8
 * detection, the no-lyrics balloon and a width computed from text length. Expected Chinese text
 * goes through Gbk because these helpers work on GBK bytes.
 */
#include "media/preview_rules.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using platform::Gbk;

TEST(PreviewRules, FileExtensionTakesTheLastDotOfTheLastPart) {
  const struct {
    const char* name;
    const char* ext;
  } cases[] = {
      {"", ""},           {"a.txt", "txt"},     {"a.tar.GZ", "GZ"}, {"dir.d/name", ""},
      {"dir/", ""},       {"x.y\\name", ""},    {"name.", ""},      {".hidden", "hidden"},
  };
  // Only the last path part counts, with both '/' and '\\' as separators; a trailing dot gives
  // empty, and a leading dot counts, so ".hidden" gives "hidden".
  for (const auto& c : cases) EXPECT_EQ(FileExtension(c.name), c.ext) << c.name;
}

TEST(PreviewRules, LowerCaseLeavesGbkTrailBytes) {
  // "学" is D1 A7, "丁" is B6 A1; a trail byte in 'A'..'Z' ("乇" is 81 5A) must stay.
  EXPECT_EQ(LowerAscii("\x81\x5A.MP3"), "\x81\x5A.mp3");
  EXPECT_EQ(LowerAscii("JPG"), "jpg");
}

TEST(PreviewRules, MergeFillsV2GapsFromV1InTableOrder) {
  TagFields t;
  t.id3v1.title = "V1Title";
  t.id3v1.artist = "V1Artist";
  t.id3v1.genre = "17";
  t.id3v1.comment = "c1";
  t.id3v2.artist = "A";
  t.id3v2.encodedBy = "E";
  t.id3v2.url = "U";
  t.id3v2.composer = "C";
  t.id3v2.lyrics = "la la";
  std::string lyrics;
  // The V1 title fills the empty V2 title and is written back into t, checked below; V1 comment
  // and genre fill their gaps too, labels follow the helper's fixed table order, and lyrics go to
  // the out parameter instead of the summary.
  EXPECT_EQ(MergeTagSummary(t, " ", lyrics),
            Gbk("歌曲:V1Title 歌手:A 作曲:C 注释:c1 流派:17 网址:U 编码:E"));
  EXPECT_EQ(lyrics, "la la");
  EXPECT_EQ(t.id3v2.title, "V1Title");

  TagFields empty;
  lyrics = "old";
  // Empty tags give an empty summary and clear the lyrics left in the out parameter.
  EXPECT_EQ(MergeTagSummary(empty, " ", lyrics), "");
  EXPECT_EQ(lyrics, "");
  EXPECT_EQ(Mp3StatusText(""), Gbk("当前MP3文件没有任何标签信息"));
}

TEST(PreviewRules, MergeDoesNotFillFieldsV1Lacks) {
  TagFields t;
  t.id3v1.title = "T";
  t.id3v2.year = "1999";
  std::string lyrics;
  // The year comes from ID3v2 alone; fields are joined with whatever separator is given, here '|'.
  EXPECT_EQ(MergeTagSummary(t, "|", lyrics), Gbk("歌曲:T|年代:1999"));
}

TEST(PreviewRules, TextPreviewStopsAtLimitAndFirstZero) {
  const std::string big(20000, 'a');
  // Output stops at 10000 bytes, or earlier at the first zero byte.
  EXPECT_EQ(TextPreviewBytes(big), std::string(10000, 'a'));
  EXPECT_EQ(TextPreviewBytes(std::string("ab\0cd", 5)), "ab");
  EXPECT_TRUE(IsBlankText("   "));
  EXPECT_TRUE(IsBlankText(""));
  // Only spaces count as blank, and empty text is blank; a tab makes the text non-blank.
  EXPECT_FALSE(IsBlankText(" \t "));
  EXPECT_FALSE(IsBlankText(" x "));
}

TEST(PreviewRules, Utf8DetectionForDisplay) {
  const struct {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"plain ascii", false},
      {"\xe4\xb8\xad\xe6\x96\x87", true},      // 中文 in UTF-8
      {"\xd6\xd0\xce\xc4", false},             // 中文 in GBK
      {"ok \xe4\xb8", true},                   // cut by the read limit
      {"\xc0\x80", false},                     // overlong
      {"\xed\xa0\x80", false},                 // surrogate
      {"\xe4\xb8\xad x \xff", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNonAsciiUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(PreviewRules, LyricsBalloonsByExtension) {
  EXPECT_EQ(NoLyricsBalloon("a.txt").text, Gbk("这不是一个MP3音乐文件！"));
  EXPECT_EQ(NoLyricsBalloon("A.MP3").text, Gbk("这虽然是MP3音乐文件，但是不包含歌词。"));
  EXPECT_EQ(NoLyricsBalloon("A.MP3").title, Gbk("当前没有歌词！"));
  EXPECT_EQ(FactPartWidth("12345"), 66);  // 5 x 6.25 + 35, truncated
}

}  // namespace
}  // namespace corvanel
