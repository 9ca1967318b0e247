#include "media/id3v2.h"

#include "platform/file_system.h"
#include "support/outcome.h"
#include "support/temp_dir.h"
#include "tag_bytes.h"

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>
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
      {Bytes({"\x00"s, std::string(1000, ' '), "(17)"}), "17"},
      {Bytes({"\x00"s, std::string(1000, ' '), "-", std::string(1000, '\t'), "x 0.0  -5"}), "-5"},
      {Bytes({"\x00 \t"s, std::string(1000, '.'), " +"}), "0"},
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
  const bool written = WriteId3v2(gbkPath("a.mp3"), f).ok();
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

// Run as root on another user's file, the copy takes the file's owner and group, its mode
// and every extended attribute; the hidden and archive bits live in one of them.
TEST_F(Id3v2File, OwnerGroupModeAndExtendedAttributesCarryOver) {
#ifdef _WIN32
  GTEST_SKIP() << "owners, groups and extended attributes are POSIX (run as root)";
#else
  const std::string native = dir.write("a.mp3", test::Audio(100));
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file another owner";
  if (::setxattr(native.c_str(), "user.test", "kept", 4, 0) != 0) GTEST_SKIP() << "no extended attributes here";
  ASSERT_TRUE(platform::SetAttributes(gbkPath("a.mp3"), platform::kAttrHidden | platform::kAttrArchive));
  ASSERT_EQ(::chown(native.c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(native.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(native.c_str(), &before), 0);
  Id3v2Fields f;
  f.title = "abc";
  ASSERT_EQ(test::Outcome(WriteId3v2(gbkPath("a.mp3"), f)), test::kSucceeded);
  struct stat after {};
  ASSERT_EQ(::stat(native.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new copy took the name
  EXPECT_EQ(after.st_uid, 12345u);
  EXPECT_EQ(after.st_gid, 23456u);
  EXPECT_EQ(after.st_mode, before.st_mode);
  char value[16] = {};
  EXPECT_EQ(::getxattr(native.c_str(), "user.test", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
  EXPECT_EQ(platform::ReadAttributes(gbkPath("a.mp3")), platform::kAttrHidden | platform::kAttrArchive);
  EXPECT_EQ(dir.read("a.mp3"), kThreeByteTitleTag + test::Audio(100));
#endif
}

// Where the copy cannot be given the file's owner (a user writing another user's file that
// the mode lets everyone write), the write fails for permission and nothing changes.
TEST_F(Id3v2File, OwnerThatCannotBeKeptFailsForPermission) {
#ifdef _WIN32
  GTEST_SKIP() << "the test changes owners and users with chown, fork and setuid, which are POSIX";
#else
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  const std::string native = dir.write("a.mp3", test::Audio(100));
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::chown(native.c_str(), 12346, 12346), 0);
  ASSERT_EQ(::chmod(native.c_str(), 0666), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(12345) != 0 || ::setuid(12345) != 0) ::_exit(10);
    Id3v2Fields f;
    f.title = "abc";
    const platform::Status written = WriteId3v2(gbkPath("a.mp3"), f);
    ::_exit(written ? 11 : written.reason() == platform::Reason::Permission ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  struct stat st {};
  ASSERT_EQ(::stat(native.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12346u);
  EXPECT_EQ(dir.read("a.mp3"), test::Audio(100));
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.mp3"});
#endif
}

// A new copy would split the links: the other name would keep the old content.
TEST_F(Id3v2File, HardLinkedFileIsRefused) {
  dir.write("a.mp3", test::Audio(100));
  fs::create_hard_link(fs::path(dir.path()) / "a.mp3", fs::path(dir.path()) / "b.mp3");
  Id3v2Fields f;
  f.title = "abc";
  EXPECT_EQ(test::Outcome(WriteId3v2(gbkPath("a.mp3"), f)), platform::Reason::HardLinked);
  EXPECT_EQ(dir.read("a.mp3"), test::Audio(100));
#ifndef _WIN32  // the C run-time's stat counts one link on Windows, whatever the file has
  EXPECT_EQ(fs::hard_link_count(fs::path(dir.path()) / "a.mp3"), 2u);
#endif
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.mp3", "b.mp3"}));
}

// Runs `onCopyDurable` when the rewrite's new copy has been made durable, before it takes
// the file's place.
struct CopyWatch : platform::DurableWatch {
  explicit CopyWatch(std::function<void()> onCopyDurable) : then(std::move(onCopyDurable)) {}
  bool Done(platform::DurableStep step, const std::string&) override {
    if (step == platform::DurableStep::Sync) then();
    return true;
  }
  std::function<void()> then;
};

// The new copy is complete and on disk while the file under the name is still the old one;
// a copy that cannot be made durable never takes the file's place.
TEST_F(Id3v2File, CopyIsDurableBeforeItTakesThePlace) {
  dir.write("a.mp3", test::Audio(100));
  Id3v2Fields f;
  f.title = "abc";
  std::vector<std::vector<std::string>> seen;  // per sync: the file, then the copy
  CopyWatch watch([&] {
    std::vector<std::string> contents{dir.read("a.mp3")};
    for (const auto& name : dir.list())
      if (name != "a.mp3") contents.push_back(dir.read(name));
    seen.push_back(contents);
  });
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f, &watch));
#ifdef _WIN32
  // The copy is still open without read sharing: it is there, but cannot be read yet.
  const std::string copy;
#else
  const std::string copy = kThreeByteTitleTag + test::Audio(100);
#endif
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{test::Audio(100), copy}}));
  EXPECT_EQ(dir.read("a.mp3"), kThreeByteTitleTag + test::Audio(100));

  struct FailingWatch : platform::DurableWatch {
    bool Done(platform::DurableStep, const std::string&) override { return false; }
  } failing;
  Id3v2Fields g;
  g.title = "xyz";
  EXPECT_EQ(test::Outcome(WriteId3v2(gbkPath("a.mp3"), g, &failing)), platform::Reason::Other);
  EXPECT_EQ(dir.read("a.mp3"), kThreeByteTitleTag + test::Audio(100));
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.mp3"});
}

// Another program moves the file away and puts another under its name while the copy is
// made: the other file stays, the moved one too, and the copy is discarded.
TEST_F(Id3v2File, NameTakenByAnotherFileDuringTheCopyFails) {
  dir.write("a.mp3", test::Audio(100));
  CopyWatch watch([&] {
    fs::rename(fs::path(dir.path()) / "a.mp3", fs::path(dir.path()) / "moved.mp3");
    dir.write("a.mp3", "another file");
  });
  Id3v2Fields f;
  f.title = "abc";
  const platform::Status written = WriteId3v2(gbkPath("a.mp3"), f, &watch);
  EXPECT_EQ(test::Outcome(written), platform::Reason::Missing);
  EXPECT_EQ(dir.read("a.mp3"), "another file");
  EXPECT_EQ(dir.read("moved.mp3"), test::Audio(100));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.mp3", "moved.mp3"}));
}

// A copy left by a rewrite that was killed is found under its fixed name and removed by
// the next write of that file.
TEST_F(Id3v2File, CopyLeftByAKilledRewriteIsRemovedByTheNext) {
#ifdef _WIN32
  GTEST_SKIP() << "the rewrite is killed in a child made with fork, which is POSIX";
#else
  dir.write("a.mp3", test::Audio(100));
  Id3v2Fields f;
  f.title = "abc";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ends at once while the copy is made, as a killed run would.
    CopyWatch watch([] { ::_exit(0); });
    WriteId3v2(gbkPath("a.mp3"), f, &watch);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(dir.list().size(), 2u) << "no copy was left";
  EXPECT_EQ(dir.read("a.mp3"), test::Audio(100));
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.mp3"});
  EXPECT_EQ(dir.read("a.mp3"), kThreeByteTitleTag + test::Audio(100));
#endif
}

// A file of the user's beside it, however its name looks, is never taken for a copy.
TEST_F(Id3v2File, FilesBesideItStay) {
  dir.write("a.mp3", test::Audio(100));
  dir.write(".corvanel-tmp-a.mp3", "mine");
  Id3v2Fields f;
  f.title = "abc";
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{".corvanel-tmp-a.mp3", "a.mp3"}));
  EXPECT_EQ(dir.read(".corvanel-tmp-a.mp3"), "mine");
}

// Holes of the audio part stay holes in the copy.
TEST_F(Id3v2File, SparseFileStaysSparse) {
#ifdef _WIN32
  GTEST_SKIP() << "the sparse file is made with pwrite and measured by st_blocks, which are POSIX";
#else
  const std::string native = dir.write("a.mp3", test::Audio(100));
  constexpr off_t kLength = 64 << 20;
  {
    const int fd = ::open(native.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "end", 3, kLength - 3), 3);
    ::close(fd);
  }
  struct stat before {};
  ASSERT_EQ(::stat(native.c_str(), &before), 0);
  if (before.st_blocks * 512 >= kLength) GTEST_SKIP() << "no sparse files here";
  Id3v2Fields f;
  f.title = "abc";
  ASSERT_TRUE(WriteId3v2(gbkPath("a.mp3"), f));
  struct stat after {};
  ASSERT_EQ(::stat(native.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, kLength + static_cast<off_t>(kThreeByteTitleTag.size()));
  EXPECT_LT(after.st_blocks * 512, 1 << 20);
  std::string expected = kThreeByteTitleTag + test::Audio(100);
  expected.resize(static_cast<std::size_t>(after.st_size) - 3, '\0');
  EXPECT_EQ(dir.read("a.mp3"), expected + "end");
#endif
}

// A header that claims 2 GB at the start of a sparse file that holds 4 KB: the reader takes
// what the file holds. Run in a child whose address space is limited well below the claim.
TEST_F(Id3v2File, ClaimedSizeIsNotAllocated) {
#ifdef _WIN32
  GTEST_SKIP() << "the memory bound is set with fork and setrlimit, which are POSIX";
#else
  const std::string tag = Bytes({"ID3", "\x03\x00\x00"s, "\x7F\xFF\xFF\xF0"s, Frame("TIT2", "\x00title"s)});
  const std::string native = dir.write("a.mp3", tag + test::Audio(4096 - tag.size()));
  ASSERT_EQ(::truncate(native.c_str(), 0x80000000LL), 0);
  struct stat st {};
  ASSERT_EQ(::stat(native.c_str(), &st), 0);
  if (st.st_blocks * 512 >= (1 << 30)) GTEST_SKIP() << "no sparse files here";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlimit limit{static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (512u << 20),
                       RLIM_INFINITY};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(10);
    try {
      Id3v2Fields f;
      if (!ReadId3v2(gbkPath("a.mp3"), f)) ::_exit(11);
      ::_exit(f.title == "title" ? 0 : 12);
    } catch (...) {
      ::_exit(13);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

}  // namespace
}  // namespace corvanel
