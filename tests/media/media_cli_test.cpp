// The media and enhanced pages through corvanel-cli, as a user would try them.
#include "media/id3v1.h"
#include "media/id3v2.h"
#include "platform/file_system.h"

#include "support/temp_dir.h"
#include "tag_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvanel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::G;
using test::RunCli;

// Each test gets a fresh folder for the files under test and a separate one for the undo journal,
// so listing the file folder never shows the journal and each undo reads only records this test's
// runs wrote.
class MediaCli : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::TempDir state;
  // Every Run and Undo passes this same path, which is how an undo finds the record left by the
  // rename before it.
  std::string journal = state.path() + "/journal";

  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
  // The same file named through the GBK form of the folder, the form the tag and platform
  // functions here are called with; path() is the native form given to the command line.
  std::string gbk(const std::string& name) const { return dir.gbkFolder() + G(name); }
  std::uintmax_t size(const std::string& name) const { return fs::file_size(path(name)); }

  // Builds the arguments in a fixed order: command, journal, panel, one "--set" pair per setting
  // in the order given, then each file's full path, so the files reach the program in the order of
  // names.
  test::CliResult Run(const std::string& command, const std::string& panel, const std::vector<std::string>& sets,
                      const std::vector<std::string>& names) {
    std::vector<std::string> args = {command, "--journal", journal, "--panel", panel};
    for (const auto& s : sets) {
      args.push_back("--set");
      args.push_back(s);
    }
    for (const auto& n : names) args.push_back(path(n));
    return RunCli(args);
  }
  // Undo takes settings too, because the panel state at undo time changes what is restored, as
  // TagWriteUndoneInTheVersionChosenAtUndo shows.
  test::CliResult Undo(const std::vector<std::string>& sets = {}) {
    std::vector<std::string> args = {"undo", "--journal", journal};
    for (const auto& s : sets) {
      args.push_back("--set");
      args.push_back(s);
    }
    return RunCli(args);
  }

  // Writes the audio first and then adds the tag through the library, so a test can start from a
  // tagged file without the command line; the ASSERT ends only this helper, not the calling test.
  void WriteV2(const std::string& name, const Id3v2Fields& f, std::size_t audio = 1000) {
    dir.write(name, test::Audio(audio));
    ASSERT_TRUE(WriteId3v2(gbk(name), f));
  }
  // EXPECT rather than ASSERT because the helper returns a value; after a failed read the caller
  // gets default fields.
  Id3v2Fields ReadV2(const std::string& name) {
    Id3v2Fields f;
    EXPECT_TRUE(ReadId3v2(gbk(name), f));
    return f;
  }
};

// Settings that, as the first test shows, write the title "abc" into an ID3v2 tag; reused wherever
// a run must create or change an ID3v2 title.
const std::vector<std::string> kWriteTitleV2 = {"单选框标签到标签=1", "列表框标签到标签_版本2=1",
                                                "列表框标签到标签_版本2[1]=abc"};

TEST_F(MediaCli, ThreeByteTitleGrowsTheFileBy150ThenBy126) {
  const std::string audio = test::Audio(1000);
  dir.write("song.mp3", audio);
  auto r = Run("rename", "媒体", kWriteTitleV2, {"song.mp3"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The untagged 1000-byte file grows by 150 bytes, all placed before the audio.
  EXPECT_EQ(size("song.mp3"), 1150u);
  const std::string content = dir.read("song.mp3");
  // Ten-byte header: marker, version bytes 03 00, zero flags, then the four size bytes.
  EXPECT_EQ(content.substr(0, 10), "ID3\x03\x00\x00\x00\x00\x00\x18"s);
  // The first frame is TIT2 with size 4: one byte for the text encoding plus the three bytes of
  // "abc".
  EXPECT_EQ(content.substr(10, 14), "TIT2\x00\x00\x00\x04\x00\x00\x00" "abc"s);
  EXPECT_EQ(content.substr(1150 - 1000), audio);
  // A second identical run now rewrites an existing tag; the file ends at 1276 bytes with the
  // audio unchanged after byte 276.
  r = Run("rename", "媒体", kWriteTitleV2, {"song.mp3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(size("song.mp3"), 1276u);
  EXPECT_EQ(dir.read("song.mp3").substr(276), audio);

  r = RunCli({"tags", path("song.mp3")});
  ASSERT_EQ(r.status, 0);
  // Normalise swaps the folder for $DIR, so the expected text does not depend on where the
  // temporary folder lives; every ID3v2 field is listed, empty or not.
  EXPECT_EQ(test::Normalise(r.out, dir),
            "$DIR/song.mp3\n  ID3v1: -\n  ID3v2:\n"
            "    tagId: ID3\n"
            "    title: abc\n"
            "    artist: \n"
            "    originArtist: \n"
            "    composer: \n"
            "    album: \n"
            "    year: \n"
            "    comment: \n"
            "    lyrics: \n"
            "    track: \n"
            "    genre: \n"
            "    url: \n"
            "    rightsNotice: \n"
            "    encodedBy: \n");
}

TEST_F(MediaCli, PreviewWritesNothing) {
  dir.write("song.mp3", test::Audio(100));
  const auto r = Run("preview", "媒体", kWriteTitleV2, {"song.mp3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("song.mp3"), test::Audio(100));
}

TEST_F(MediaCli, ThirtyByteCommentReadsAs28PlusZeroBytePlusTrack) {
  // A 128-byte ID3v1 block: 3 + 30 + 30 + 30 + 4 for marker, title, artist, album and year, then
  // 28 comment bytes and three single bytes.
  const std::string block = test::Bytes({
      "TAG",
      test::Padded("Title", 30),
      test::Padded("", 30),
      test::Padded("", 30),
      test::Padded("", 4),
      std::string(28, 'c'),
      "x",
      "y",
      "\x0C"s,
  });
  dir.write("song.mp3", test::Audio(50) + block);
  const auto r = RunCli({"tags", "--json", path("song.mp3")});
  ASSERT_EQ(r.status, 0);
  // The byte after the 28 comment bytes is reported as zeroByte even when it is not zero, and the
  // next byte is still read as the track: 'y' is 0x79, so track "121"; the last byte 0x0C gives
  // genre "12".
  EXPECT_EQ(test::Normalise(r.out, dir), "{\"files\": [{\"path\": \"$DIR/song.mp3\", \"id3v1\": {\"tagId\": \"TAG\", \"title\": \"Title\", "
            "\"artist\": \"\", \"album\": \"\", \"year\": \"\", \"comment\": \"" + std::string(28, 'c') +
                "\", \"zeroByte\": \"x\", \"track\": \"121\", \"genre\": \"12\"}, \"id3v2\": null}]}\n");
}

TEST_F(MediaCli, Id3v1GenreOnlyKeepsTheTrackAndCreatesNoBlock) {
  Id3v1Fields old;
  old.title = "T";
  old.track = "9";
  old.genre = "3";
  dir.write("tagged.mp3", test::Audio(200));
  // tagged.mp3 gets a 128-byte ID3v1 block after 200 audio bytes, 328 bytes in all; bare.mp3 has
  // no block.
  ASSERT_TRUE(WriteId3v1(gbk("tagged.mp3"), old));
  dir.write("bare.mp3", test::Audio(200));
  const std::vector<std::string> sets = {"单选框标签版本1=1", "单选框标签到标签=1", "列表框标签到标签_版本1=7",
                                         "列表框标签到标签_版本1[7]=17"};
  const auto r = Run("rename", "媒体", sets, {"tagged.mp3", "bare.mp3"});
  // Status 3 because bare.mp3 has no ID3v1 block and the run creates none for it, while tagged.mp3
  // is still written.
  EXPECT_EQ(r.status, 3) << r.out;  // bare.mp3: nothing to write
  const std::string tagged = dir.read("tagged.mp3");
  // Length 328 shows the existing block was rewritten in place, not appended; its last byte is
  // genre 0x11 = 17 and the byte before it is the old track 9.
  ASSERT_EQ(tagged.size(), 328u);
  EXPECT_EQ(tagged[327], '\x11');
  EXPECT_EQ(tagged[326], '\x09');
  EXPECT_EQ(dir.read("bare.mp3"), test::Audio(200));
}

TEST_F(MediaCli, NameFromTitleAndArtistThenUndo) {
  Id3v2Fields f;
  f.title = "T";
  f.artist = "A";
  WriteV2("one.mp3", f);
  f.title.clear();
  WriteV2("two.MP3", f);
  // Checks items 2 and 1; the names below come out title first, so list order decides, not the
  // order written here.
  const std::vector<std::string> sets = {"列表框标签到文件名_版本2=2,1", "编辑框标签到文件名_间隔符= - "};
  auto r = Run("rename", "媒体", sets, {"one.mp3", "two.MP3"});
  ASSERT_EQ(r.status, 0) << r.err;
  // two.MP3 has an empty title, so its name is the artist alone with no leading separator, and
  // each file keeps its own extension case.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"A.MP3", "T - A.mp3"}));
  r = Undo();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"one.mp3", "two.MP3"}));
}

TEST_F(MediaCli, TextFileBetweenMp3sEndsTheRun) {
  Id3v2Fields f;
  f.title = "First";
  WriteV2("a.mp3", f);
  dir.write("b.txt", "text");
  f.title = "Second";
  WriteV2("c.mp3", f);
  f.title = "Third";
  WriteV2("d.mp3", f);
  // b.txt comes second, and c.mp3 and d.mp3 after it keep their names although they carry titles;
  // the run still reports success.
  const auto r = Run("rename", "媒体", {"列表框标签到文件名_版本2=1"}, {"a.mp3", "b.txt", "c.mp3", "d.mp3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"First.mp3", "b.txt", "c.mp3", "d.mp3"}));
}

TEST_F(MediaCli, NameWithAPathSeparatorFailsAndMovesNothing) {
  dir.mkdir("sub");
  Id3v2Fields f;
  f.title = "sub/escaped";
  WriteV2("a.mp3", f);
  f.title = "kept";
  WriteV2("b.mp3", f);
  const auto r = Run("rename", "媒体", {"列表框标签到文件名_版本2=1"}, {"a.mp3", "b.mp3"});
  // Status 3 for the title holding '/': a.mp3 stays where it is and nothing lands in sub, while
  // b.mp3 is still renamed to kept.mp3.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.mp3", "kept.mp3", "sub"}));
  EXPECT_TRUE(dir.list("sub").empty());
}

TEST_F(MediaCli, TagWriteUndoneInTheVersionChosenAtUndo) {
  Id3v2Fields old;
  old.title = "Old";
  old.album = "Album";
  WriteV2("song.mp3", old);
  auto r = Run("rename", "媒体", {"单选框标签到标签=1", "列表框标签到标签_版本2=1", "列表框标签到标签_版本2[1]=New"},
               {"song.mp3"});
  ASSERT_EQ(r.status, 0) << r.err;
  Id3v2Fields now = ReadV2("song.mp3");
  EXPECT_EQ(now.title, "New");
  // Only the checked title changed; the album the tag already had is kept.
  EXPECT_EQ(now.album, "Album");
  r = Undo();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadV2("song.mp3").title, "Old");
  EXPECT_EQ(ReadV2("song.mp3").album, "Album");
  r = Undo();
  // A second undo right after the first is refused with status 1 and this message.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "操作错误\n当前不可撤销。撤销是只有在正式更名之后未做任何其他更改时(如刷新)才有效的。\n");

  // Written as ID3v1, undone while the page shows ID3v1: the old (empty) ID3v1 record is
  // refused, so the block the run created stays.
  r = Run("rename", "媒体", {"单选框标签版本1=1", "单选框标签到标签=1", "列表框标签到标签_版本1=1", "列表框标签到标签_版本1[1]=V1"},
          {"song.mp3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lengthWithBlock = size("song.mp3");
  r = Undo({"单选框标签版本1=1"});
  EXPECT_EQ(r.status, 3);
  Id3v1Fields v1;
  ASSERT_TRUE(ReadId3v1(gbk("song.mp3"), v1));
  EXPECT_EQ(v1.title, "V1");
  EXPECT_EQ(size("song.mp3"), lengthWithBlock);
}

TEST_F(MediaCli, UndoOfATagCreatedByTheRunIsRefused) {
  dir.write("song.mp3", test::Audio(100));
  auto r = Run("rename", "媒体", kWriteTitleV2, {"song.mp3"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Undo();
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(ReadV2("song.mp3").title, "abc");
}

TEST_F(MediaCli, UnknownListItemIsAUsageError) {
  dir.write("song.mp3", "x");
  // Item 8 lies past the ID3v1 write list, which accepts item 7; it is refused as a usage error,
  // status 2, whether checked or given a value.
  EXPECT_EQ(Run("preview", "媒体", {"列表框标签到标签_版本1=8"}, {"song.mp3"}).status, 2);
  EXPECT_EQ(Run("preview", "媒体", {"列表框标签到标签_版本1[8]=x"}, {"song.mp3"}).status, 2);
  // A bracketed value on the file-name list is refused too, since that list takes checks only.
  EXPECT_EQ(Run("preview", "媒体", {"列表框标签到文件名_版本2[1]=x"}, {"song.mp3"}).status, 2);
}

// --- the enhanced page ---

std::uint32_t Attributes(const std::string& gbkPath) {
  // A failed read gives kAttrInvalid, so a comparison then fails instead of matching some default.
  return platform::ReadAttributes(gbkPath).value_or(platform::kAttrInvalid);
}

TEST_F(MediaCli, ArchiveAndReadOnlyGive33ThenUndo) {
  dir.write("a.txt", "x");
  const std::uint32_t before = Attributes(gbk("a.txt"));
  auto r = Run("rename", "增强", {"选择框修改属性=1", "选择框属性存档=1", "选择框属性只读=1"}, {"a.txt"});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // 33 is 0x21: the Windows read-only bit 0x01 plus the archive bit 0x20.
  EXPECT_EQ(Attributes(gbk("a.txt")), 33u);
  r = Undo();
  ASSERT_EQ(r.status, 0) << r.err;
  // Undo brings back the attributes read before the run, not a fixed value.
  EXPECT_EQ(Attributes(gbk("a.txt")), before);
}

TEST_F(MediaCli, AttributesTickedWithoutABoxChangeNothing) {
  dir.write("a.txt", "x");
  const std::uint32_t before = Attributes(gbk("a.txt"));
  const auto r = Run("rename", "增强", {"选择框修改属性=1"}, {"a.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With only the outer box ticked no attribute is chosen, so no file counts and the summary
  // explains the zero.
  EXPECT_EQ(r.out, "更名完毕\r\n0 个文件参与执行\r\n总耗时 0 毫秒\r\n平均单文件耗时 0 毫秒\r\n\r\n"
            "0 个文件产生的原因：因为所有的欲更改为的文件名\r\n和原文件名相同或为空。因此无效的更名不予计数。\n");
  EXPECT_EQ(Attributes(gbk("a.txt")), before);
}

TEST_F(MediaCli, NothingTickedIsRefused) {
  dir.write("a.txt", "x");
  const auto r = Run("rename", "增强", {}, {"a.txt"});
  EXPECT_EQ(r.status, 1);
  // Neither the attribute box nor the time box is ticked, so the settings are rejected with status
  // 1 before any file is touched.
  EXPECT_EQ(r.err, "参数设置不正确\n您选定了【增强】作为焦点更名板块，但是其参数设置不正确。\r\n"
            "错误信息：修改文件属性和修改文件时间二者必选其一\n");
}

// Index 2 of the file times is used as the modification time, as the tests below compare it; on a
// failed read the test is marked failed and a default value returned.
platform::FileTimeValue ModifiedTime(const std::string& gbkPath) {
  const auto times = platform::ReadFileTimes(gbkPath);
  EXPECT_TRUE(times);
  return times ? (*times)[2] : platform::FileTimeValue{};
}

TEST_F(MediaCli, ModificationDateAndHourKeepMinuteSecondMillisecond) {
  dir.write("a.txt", "x");
  // 2021-07-08 13:24:35.678 UTC
  platform::FileTimes times{};
  {
    const auto read = platform::ReadFileTimes(gbk("a.txt"));
    ASSERT_TRUE(read);
    times = *read;
  }
  // Gives the modification time a known stamp with minute 24, second 35 and 678 ms, so the run's
  // effect on each part can be checked.
  times[2] = platform::FromUnix(1625750675, 678000000);
  // All times are written back, the others as read, so the accessed time checked below has a known
  // value.
  ASSERT_TRUE(platform::SetFileTimes(gbk("a.txt"), {times.begin(), times.end()}));
  const auto accessedBefore = times[1];

  // The new date and hour come from the settings; minute, second and milliseconds must survive
  // from the stamp.
  auto r = Run("rename", "增强", {"选择框修改修改时间=1", "日期框修改时间_日期=2009-05-01", "编辑框修改时间_小时=8"},
               {"a.txt"});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const auto m = ModifiedTime(gbk("a.txt"));
  EXPECT_EQ(m.year, 2009);
  EXPECT_EQ(m.month, 5);
  EXPECT_EQ(m.day, 1);
  EXPECT_EQ(m.hour, 8);
  EXPECT_EQ(m.minute, 24);
  EXPECT_EQ(m.second, 35);
  EXPECT_EQ(m.milliseconds, 678);
  platform::FileTimes after{};
  {
    const auto read = platform::ReadFileTimes(gbk("a.txt"));
    ASSERT_TRUE(read);
    after = *read;
  }
  // Changing the modification time must leave the accessed time alone.
  EXPECT_EQ(after[1], accessedBefore);

  r = Undo();
  ASSERT_EQ(r.status, 0) << r.err;
  // Undo returns the full stamp, milliseconds included.
  EXPECT_EQ(ModifiedTime(gbk("a.txt")), times[2]);
}

TEST_F(MediaCli, KeepDateWithEmptyPartsWritesTheTimeBackUnchanged) {
  dir.write("a.txt", "x");
  platform::FileTimes before{};
  {
    const auto read = platform::ReadFileTimes(gbk("a.txt"));
    ASSERT_TRUE(read);
    before = *read;
  }
  // Keep-date ticked with no hour or other part given: both preview and rename must leave the
  // modification time equal to what was read.
  const auto r = Run("preview", "增强", {"选择框修改修改时间=1", "选择框修改时间_不改日期=1"}, {"a.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ModifiedTime(gbk("a.txt")), before[2]);
  const auto renamed = Run("rename", "增强", {"选择框修改修改时间=1", "选择框修改时间_不改日期=1"}, {"a.txt"});
  ASSERT_EQ(renamed.status, 0) << renamed.err;
  EXPECT_EQ(ModifiedTime(gbk("a.txt")), before[2]);
}

}  // namespace
}  // namespace corvanel
