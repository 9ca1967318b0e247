#include "media/id3v2.h"

#include "platform/file_system.h"
#include "support/temp_dir.h"
#include "tag_bytes.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <filesystem>

namespace corvanel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::Bytes;
using test::Zeros;

// A frame as a foreign writer may lay it out: id, big-endian body length, flags, body.
std::string Frame(std::string_view id, std::string_view body) {
  const auto n = static_cast<std::uint32_t>(body.size());
  std::string length = {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                        static_cast<char>(n)};
  return Bytes({id, length, "\x00\x00"s, body});
}

// A tag whose size bytes read as `frames` + 10 both as syncsafe and as plain numbers
// (frames shorter than 118 bytes).
std::string Tag(std::string_view frames) {
  return Bytes({"ID3", "\x03\x00\x00"s, EncodeSyncsafe(static_cast<std::uint32_t>(frames.size() + 10)), frames});
}

const std::string kThreeByteTitleTag = Bytes({
    "ID3",
    "\x03\x00\x00"s,       // version 3, revision 0, flags
    "\x00\x00\x00\x18"s,   // size value 24 = 14 + 10
    "TIT2",
    "\x00\x00\x00\x04"s,   // body length
    "\x00\x00"s,           // flags
    "\x00"s,               // encoding
    "abc",
    Zeros(126),            // padding
});

TEST(Id3v2Render, ThreeByteTitle) {
  Id3v2Fields f;
  f.title = "abc";
  EXPECT_EQ(RenderId3v2(f), kThreeByteTitleTag);
}

TEST(Id3v2Parse, ThreeByteTitle) {
  Id3v2Fields f;
  ASSERT_TRUE(ParseId3v2(Bytes({kThreeByteTitleTag, test::Audio(100)}), f));
  Id3v2Fields expected;
  expected.tagId = "ID3";
  expected.title = "abc";
  EXPECT_EQ(f, expected);
}

TEST(Id3v2Render, EveryFrameInOrderWithItsBody) {
  Id3v2Fields f;
  f.title = "Ti";
  f.artist = "Ar";
  f.originArtist = "Or";
  f.composer = "Co";
  f.album = "Al";
  f.year = "2009";
  f.comment = "Cm";
  f.lyrics = "Ly";
  f.track = "7";
  f.genre = "17";
  f.url = "http://x";
  f.rightsNotice = "Rn";
  f.encodedBy = "En";
  const std::string frames = Bytes({
      "TENC", EncodeFrameSize(3), "En",
      "WXXX", EncodeFrameSize(10), "\x00"s, "http://x",
      "TCOP", EncodeFrameSize(3), "Rn",
      "COMM", EncodeFrameSize(7), "chi", "\x00"s, "Cm",
      "USLT", EncodeFrameSize(7), "chi", "\x00"s, "Ly",
      "TDRC", EncodeFrameSize(5), "2009",
      "TYER", EncodeFrameSize(5), "2009",
      "TOPE", EncodeFrameSize(3), "Or",
      "TCOM", EncodeFrameSize(3), "Co",
      "TALB", EncodeFrameSize(3), "Al",
      "TPE1", EncodeFrameSize(3), "Ar",
      "TCON", EncodeFrameSize(5), "(17)",
      "TRCK", EncodeFrameSize(2), "7",
      "TIT2", EncodeFrameSize(3), "Ti",
  });
  const auto tag = RenderId3v2(f);
  ASSERT_TRUE(tag);
  EXPECT_EQ(*tag, Bytes({"ID3", "\x03\x00\x00"s, EncodeSyncsafe(static_cast<std::uint32_t>(frames.size() + 10)),
                         frames, Zeros(126)}));
  Id3v2Fields back;
  ASSERT_TRUE(ParseId3v2(Bytes({*tag, test::Audio(300)}), back));
  f.tagId = "ID3";
  EXPECT_EQ(back, f);
}

TEST(Id3v2Render, NothingButGenreIsNotWritten) {
  Id3v2Fields f;
  EXPECT_FALSE(RenderId3v2(f));
  f.genre = "17";
  f.tagId = "ID3";
  EXPECT_FALSE(RenderId3v2(f));
  f.track = "1";
  EXPECT_TRUE(RenderId3v2(f));
}

TEST(Id3v2Sizes, SyncsafeAndFrameSize) {
  EXPECT_EQ(EncodeSyncsafe(20000), "\x00\x01\x1C\x20"s);
  EXPECT_EQ(DecodeSyncsafe("\x00\x01\x1C\x20"s), 20000u);
  EXPECT_EQ(EncodeSyncsafe(0x0FFFFFFF), "\x7F\x7F\x7F\x7F"s);
  EXPECT_EQ(DecodeSyncsafe("\xFF\xFF\xFF\xFF"s), 0x0FFFFFFFu);  // top bits are not part of the value
  EXPECT_EQ(EncodeFrameSize(0x01020304), "\x01\x02\x03\x04\x00\x00\x00"s);
}

TEST(Id3v2Parse, FrameBodyToText) {
  EXPECT_EQ(FrameBodyToText(""), "");
  EXPECT_EQ(FrameBodyToText("\x00\x00\x00"s), "");
  EXPECT_EQ(FrameBodyToText("\x00\x00" "ab\x00" "cd"s), "ab");
  EXPECT_EQ(FrameBodyToText("ab"), "ab");
}

TEST(Id3v2Parse, FindFrameTextInBlocks) {
  struct Case {
    const char* name;
    std::string block;
    std::string expected;
  };
  const Case cases[] = {
      {"absent", Frame("TPE1", "\x00" "A"s), ""},
      {"two-byte encoding gives its raw leading bytes",
       Frame("TIT2", "\x01\xFF\xFE" "a\x00" "b\x00\x00\x00"s), "\x01\xFF\xFE" "a"s},
      {"body cut short by the end of the block", Bytes({"TIT2", "\x00\x00\x10\x00"s, "\x00\x00"s, "\x00" "abc"s}), "abc"},
      {"id at the very end", "xxTIT2", ""},
      {"id with length but no body", Bytes({"TIT2", "\x00\x00\x00\x05"s, "\x00"s}), ""},
      {"first occurrence wins", Bytes({Frame("TIT2", "\x00" "one"s), Frame("TIT2", "\x00" "two"s)}), "one"},
  };
  for (const auto& c : cases) EXPECT_EQ(FindFrameText(c.block, "TIT2"), c.expected) << c.name;
}

TEST(Id3v2Parse, CommentSkipsLanguageAndDescription) {
  Id3v2Fields f;
  ParseId3v2Block(Tag(Bytes({Frame("COMM", "\x00" "eng" "desc\x00" "text"s),
                             Frame("USLT", "\x00" "chi\x00" "line"s)})),
                  f);
  EXPECT_EQ(f.comment, "text");
  EXPECT_EQ(f.lyrics, "line");
}

TEST(Id3v2Parse, AlbumReadFromAnIdInsideTheComment) {
  // The comment text holds the bytes of a TALB frame before the real one.
  const std::string fake = Bytes({"TALB", "\x00\x00\x00\x05"s, "\x00\x00"s, "\x00" "Fake"s});
  Id3v2Fields f;
  ParseId3v2Block(Tag(Bytes({Frame("COMM", Bytes({"\x00" "chi\x00"s, fake})), Frame("TALB", "\x00" "Real"s)})), f);
  EXPECT_EQ(f.album, "Fake");
  EXPECT_EQ(f.comment, "TALB");
}

TEST(Id3v2Parse, YearFromTyerElseTdrc) {
  Id3v2Fields f;
  ParseId3v2Block(Tag(Frame("TDRC", "\x00" "2008"s)), f);
  EXPECT_EQ(f.year, "2008");
  ParseId3v2Block(Tag(Bytes({Frame("TDRC", "\x00" "2008"s), Frame("TYER", "\x00" "1999"s)})), f);
  EXPECT_EQ(f.year, "1999");
}

TEST(Id3v2Parse, GenreForms) {
  struct Case {
    std::string body;
    std::string genre;
  };
  const Case cases[] = {
      {"\x00(17)"s, "17"},     {"\x00" "17"s, "17"},      {"\x00(17)Rock"s, "17"}, {"\x00Rock"s, "0"},
      {"\x00(0)"s, "0"},       {"\x00"s, "0"},            {"\x00(12.50)"s, "12.5"}, {"\x00(007)"s, "7"},
      {"\x00" "000000"s, "0"}, {"\x00(((((3"s, "3"},
  };
  for (const auto& c : cases) {
    Id3v2Fields f;
    ParseId3v2Block(Tag(Frame("TCON", c.body)), f);
    EXPECT_EQ(f.genre, c.genre) << c.body.substr(1);
  }
}

TEST(Id3v2Parse, MalformedHeaders) {
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"empty", ""},
      {"shorter than a header", "ID3\x03\x00\x00\x00\x00\x00"s},
      {"no marker", Bytes({"ID2", "\x03\x00\x00"s, "\x00\x00\x00\x0A"s})},
      {"size past the end", Bytes({"ID3", "\x03\x00\x00"s, "\x00\x00\x00\x0B"s})},
  };
  for (const auto& c : cases) {
    Id3v2Fields f;
    f.title = "untouched";
    EXPECT_FALSE(ParseId3v2(c.file, f)) << c.name;
    EXPECT_EQ(f.title, "untouched") << c.name;
  }
  // A size below the header's own length reads an empty tag.
  Id3v2Fields f;
  EXPECT_TRUE(ParseId3v2(Bytes({"ID3", "\x03\x00\x00"s, "\x00\x00\x00\x00"s, Frame("TIT2", "\x00x"s)}), f));
  EXPECT_EQ(f.tagId, "ID3");
  EXPECT_EQ(f.title, "");
}

TEST(Id3v2Parse, SizeBytesAreTakenAsAPlainNumber) {
  // Syncsafe 00 00 01 00 is 128, plain it is 256: the block reaches 256 bytes into the file.
  const std::string tag = Bytes({"ID3", "\x03\x00\x00"s, "\x00\x00\x01\x00"s, Frame("TIT2", "\x00t"s)});
  const std::string later = Frame("TALB", "\x00late"s);
  std::string file = Bytes({tag, Zeros(200 - tag.size()), later, Zeros(100)});
  Id3v2Fields f;
  ASSERT_TRUE(ParseId3v2(file, f));
  EXPECT_EQ(f.album, "late");
  EXPECT_FALSE(ParseId3v2(file.substr(0, 255), f));
}

class Id3v2File : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string gbkPath(const std::string& name) { return dir.gbkFolder() + test::G(name); }
  std::uintmax_t size(const std::string& name) { return fs::file_size(fs::path(dir.path()) / name); }
};

TEST_F(Id3v2File, WriteTwiceGrowsBy150ThenBy126) {
  const std::string audio = test::Audio(1000);
  dir.write("a.mp3", audio);
  Id3v2Fields f;
  f.title = "abc";
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));
  EXPECT_EQ(dir.read("a.mp3"), kThreeByteTitleTag + audio);
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));
  // The first 24 bytes went; the old padding stays between the new tag and the audio.
  EXPECT_EQ(dir.read("a.mp3"), kThreeByteTitleTag + Zeros(126) + audio);
  Id3v2Fields back;
  ASSERT_TRUE(ReadId3v2(gbkPath("a.mp3"), back));
  EXPECT_EQ(back.title, "abc");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.mp3"});
}

TEST_F(Id3v2File, ForeignTagLosesItsFirstSBytes) {
  // Another writer's size value S counts the frames without the header.
  const std::string frames = Frame("TIT2", "\x00old title"s) + Frame("APIC", "picture");
  const auto s = static_cast<std::uint32_t>(frames.size());
  const std::string old = Bytes({"ID3", "\x04\x00\x00"s, EncodeSyncsafe(s), frames});
  const std::string audio = test::Audio(500);
  dir.write("a.mp3", old + audio);
  Id3v2Fields f;
  f.title = "abc";
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));
  // The old tag's last 10 bytes stay between the new tag and the audio.
  EXPECT_EQ(dir.read("a.mp3"), kThreeByteTitleTag + old.substr(s) + audio);
  EXPECT_EQ(old.substr(s).size(), 10u);
}

TEST_F(Id3v2File, RefusedWritesLeaveTheFile) {
  const std::string content = Bytes({"ID3", "\x03\x00\x00"s, "\x00\x00\x10\x00"s, test::Audio(100)});
  dir.write("a.mp3", content);
  Id3v2Fields f;
  f.title = "abc";
  EXPECT_FALSE(WriteId3v2(gbkPath("a.mp3"), f));  // old size value past the end of the file
  Id3v2Fields genreOnly;
  genreOnly.genre = "17";
  EXPECT_FALSE(WriteId3v2(gbkPath("a.mp3"), genreOnly));
  EXPECT_EQ(dir.read("a.mp3"), content);
  EXPECT_FALSE(WriteId3v2(gbkPath("missing.mp3"), f));
  EXPECT_FALSE(dir.exists("missing.mp3"));
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.mp3"});
}

// The file-size limit makes the new copy fail part way, as a full disk would.
TEST_F(Id3v2File, WriteFailingPartWayLeavesTheOriginalWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "the file-size limit (setrlimit) that makes the write fail part way is POSIX";
#else
  const std::string original = kThreeByteTitleTag + test::Audio(256 * 1024);
  dir.write("a.mp3", original);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 100 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  Id3v2Fields f;
  f.title = "new title";
  const bool written = WriteId3v2(gbkPath("a.mp3"), f);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(dir.read("a.mp3"), original);
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.mp3"});
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));  // without the limit it goes through
#endif
}

TEST_F(Id3v2File, ThroughASymbolicLinkTheTargetGetsTheTag) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows and are not made by Wine";
#endif
  dir.write("real.mp3", test::Audio(100));
  fs::create_symlink("real.mp3", fs::path(dir.path()) / "link.mp3");
  Id3v2Fields f;
  f.title = "abc";
  ASSERT_TRUE(WriteId3v2(gbkPath("link.mp3"), f));
  EXPECT_TRUE(fs::is_symlink(fs::path(dir.path()) / "link.mp3"));
  EXPECT_EQ(dir.read("real.mp3"), kThreeByteTitleTag + test::Audio(100));
}

TEST_F(Id3v2File, ModeBitsCarryOver) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits; Windows carries the attribute word instead";
#endif
  dir.write("a.mp3", test::Audio(100));
  const fs::path p = fs::path(dir.path()) / "a.mp3";
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Id3v2Fields f;
  f.title = "abc";
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));
  EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A read-only file (attribute 1) is not rewritten, whoever runs the program.
TEST_F(Id3v2File, ReadOnlyFileIsNotWritten) {
  dir.write("a.mp3", test::Audio(100));
  ASSERT_TRUE(platform::SetAttributes(gbkPath("a.mp3"), platform::kAttrReadOnly));
  Id3v2Fields f;
  f.title = "abc";
  EXPECT_FALSE(WriteId3v2(gbkPath("a.mp3"), f));
  EXPECT_EQ(dir.read("a.mp3"), test::Audio(100));
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.mp3"});
}

TEST_F(Id3v2File, HiddenAndArchiveAttributesCarryOver) {
  dir.write("a.mp3", test::Audio(100));
  if (!platform::SetAttributes(gbkPath("a.mp3"), platform::kAttrHidden | platform::kAttrArchive))
    GTEST_SKIP() << "no extended attributes here";
  Id3v2Fields f;
  f.title = "abc";
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));
  EXPECT_EQ(platform::ReadAttributes(gbkPath("a.mp3")), platform::kAttrHidden | platform::kAttrArchive);
}

}  // namespace
}  // namespace corvanel
