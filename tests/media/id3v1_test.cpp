/*
 * Tests how ID3v1 tags are read from, built into and written to the fixed 128-byte block at the
 * end of a file. Parse tests build blocks with Block and check each field, including the 30-byte
 * comment case and the out-of-range genre case. Render tests check the byte layout, a round trip
 * through ParseId3v1, and the records that RenderId3v1 refuses. File tests write into a temporary
 * folder and check that the audio before the block is kept, that a second write replaces the tag
 * instead of adding another, and that refused writes leave the file as it was.
 */
#include "media/id3v1.h"
#include "platform/file_system.h"

#include "support/temp_dir.h"
#include "tag_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvanel {
namespace {

using namespace std::string_literals;
using test::Bytes;
using test::Padded;

// Builds a 128-byte block as 3 + 30 + 30 + 30 + 4 + 28 + 3 bytes, so the last three bytes land at
// offsets 125 to 127.
std::string Block(std::string_view comment28, std::string_view last3) {
  return Bytes({
      "TAG",
      Padded("Title", 30),
      Padded("Artist ", 30),  // a trailing space is part of the text
      Padded("Album", 30),
      Padded("2001", 4),
      Padded(comment28, 28),
      last3,  // byte before the track, track, genre
  });
}

TEST(Id3v1Parse, FieldsOfAWellFormedBlock) {
  // The block follows other bytes, so ParseId3v1 has to read the block from the end of the data.
  const std::string data = Bytes({"audio bytes", Block("Comment", "\x00\x05\x11"s)});
  Id3v1Fields f;
  ASSERT_TRUE(ParseId3v1(data, f));
  EXPECT_EQ(f.tagId, "TAG");
  EXPECT_EQ(f.title, "Title");
  EXPECT_EQ(f.artist, "Artist ");
  EXPECT_EQ(f.album, "Album");
  EXPECT_EQ(f.year, "2001");
  EXPECT_EQ(f.comment, "Comment");
  // A zero byte before the track reads as an empty zeroByte; the track byte 0x05 becomes "5" and
  // the genre byte 0x11 becomes "17".
  EXPECT_EQ(f.zeroByte, "");
  EXPECT_EQ(f.track, "5");
  EXPECT_EQ(f.genre, "17");
}

TEST(Id3v1Parse, ThirtyByteCommentGivesZeroByteAndTrack) {
  const std::string comment(28, 'C');
  Id3v1Fields f;
  ASSERT_TRUE(ParseId3v1(Block(comment, "xy\x03"s), f));
  EXPECT_EQ(f.comment, comment);
  // When the byte before the track is not zero, it is kept as zeroByte and the next byte is still
  // read as the track.
  EXPECT_EQ(f.zeroByte, "x");
  EXPECT_EQ(f.track, "121");  // 'y'
}

TEST(Id3v1Parse, GenreAbove146KeepsThePreviousValue) {
  Id3v1Fields f;
  f.genre = "previous";
  // Genre byte 0xC8 is 200, which leaves genre unchanged; 0x92 is 146 and is the largest value
  // that is taken.
  ASSERT_TRUE(ParseId3v1(Block("", "\x00\x07\xC8"s), f));
  EXPECT_EQ(f.genre, "previous");
  EXPECT_EQ(f.track, "7");
  ASSERT_TRUE(ParseId3v1(Block("", "\x00\x07\x92"s), f));
  EXPECT_EQ(f.genre, "146");
}

TEST(Id3v1Parse, RefusesShortOrUnmarkedData) {
  Id3v1Fields f;
  f.title = "untouched";
  const std::string good = Block("", "\x00\x00\x00"s);
  // 127 bytes is one byte short of a block.
  EXPECT_FALSE(ParseId3v1(good.substr(1), f));
  EXPECT_FALSE(ParseId3v1("", f));
  std::string unmarked = good;
  unmarked[0] = 'X';
  EXPECT_FALSE(ParseId3v1(unmarked, f));
  // Each failed parse leaves every field, tagId included, as it was.
  EXPECT_EQ(f.title, "untouched");
  EXPECT_EQ(f.tagId, "");
}

TEST(Id3v1Render, BlockLaidOutFieldByField) {
  Id3v1Fields f;
  f.title = "Title";
  f.artist = "Artist ";
  f.album = "Album";
  f.year = "2001";
  f.comment = "Comment";
  f.track = "5";
  f.genre = "17";
  // RenderId3v1 writes the "TAG" marker itself, so tagId has no effect on the output.
  f.tagId = "ignored";
  EXPECT_EQ(RenderId3v1(f), Block("Comment", "\x00\x05\x11"s));
}

TEST(Id3v1Render, RoundTripThroughParse) {
  Id3v1Fields f;
  f.title = std::string(30, 'T');
  f.comment = std::string(28, 'C');
  f.zeroByte = "x";  // as read from a 30-byte comment
  f.track = "121";
  f.genre = "0";
  const auto block = RenderId3v1(f);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->size(), 128u);
  Id3v1Fields back;
  ASSERT_TRUE(ParseId3v1(*block, back));
  f.tagId = "TAG";
  // Parsing sets tagId to "TAG", so it is set here before the records are compared.
  EXPECT_EQ(back, f);
}

TEST(Id3v1Render, RefusedRecords) {
  struct Case {
    const char* name;
    Id3v1Fields fields;
  };
  Id3v1Fields wideTitle;
  wideTitle.title = std::string(31, 'T');
  Id3v1Fields wideYear;
  wideYear.year = "20011";
  Id3v1Fields wideComment;
  wideComment.comment = std::string(29, 'C');
  Id3v1Fields onlyNumbers;
  onlyNumbers.track = "3";
  onlyNumbers.genre = "17";
  Id3v1Fields trackTooLarge;
  trackTooLarge.title = "T";
  // A track has to fit in one byte, so 255 is the largest value.
  trackTooLarge.track = "256";
  Id3v1Fields genreNoNumber;
  genreNoNumber.title = "T";
  genreNoNumber.genre = "Rock";
  const Case cases[] = {{"title of 31 bytes", wideTitle},     {"year of 5 bytes", wideYear},
                        {"comment of 29 bytes", wideComment}, {"only track and genre", onlyNumbers},
                        {"track 256", trackTooLarge},         {"genre word", genreNoNumber},
                        {"all empty", Id3v1Fields{}}};
  for (const auto& c : cases) EXPECT_FALSE(RenderId3v1(c.fields)) << c.name;
}

TEST(Id3v1Render, NumbersWithTextAfterThem) {
  Id3v1Fields f;
  f.title = "T";
  f.track = "3/12";
  const auto block = RenderId3v1(f);
  ASSERT_TRUE(block);
  // Offset 126 is the track byte, and only the leading number of "3/12" is written there.
  EXPECT_EQ((*block)[126], '\x03');
}

class Id3v1File : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Paths for the tag functions come from the fixture's folder; size and dir.read take the plain
  // name in the same folder.
  std::string gbkPath(const std::string& name) { return dir.gbkFolder() + test::G(name); }
  std::uintmax_t size(const std::string& name) {
    return std::filesystem::file_size(std::filesystem::path(dir.path()) / name);
  }
};

TEST_F(Id3v1File, AppendThenReplace) {
  const std::string audio = test::Audio(1000);
  dir.write("a.mp3", audio);
  Id3v1Fields f;
  f.title = "First";
  ASSERT_TRUE(WriteId3v1(gbkPath("a.mp3"), f));
  // 1000 audio bytes plus one 128-byte block.
  EXPECT_EQ(size("a.mp3"), 1128u);
  f.title = "Second";
  f.genre = "17";
  ASSERT_TRUE(WriteId3v1(gbkPath("a.mp3"), f));
  // The size stays at 1128 because the existing block is overwritten in place.
  EXPECT_EQ(size("a.mp3"), 1128u);
  const std::string content = dir.read("a.mp3");
  EXPECT_EQ(content.substr(0, 1000), audio);
  EXPECT_EQ(content.substr(1000), *RenderId3v1(f));
  Id3v1Fields back;
  ASSERT_TRUE(ReadId3v1(gbkPath("a.mp3"), back));
  EXPECT_EQ(back.title, "Second");
  EXPECT_EQ(back.genre, "17");
}

TEST_F(Id3v1File, RefusedWriteLeavesTheFile) {
  dir.write("a.mp3", test::Audio(300));
  Id3v1Fields f;
  f.title = std::string(31, 'T');
  EXPECT_FALSE(WriteId3v1(gbkPath("a.mp3"), f));
  Id3v1Fields numbers;
  numbers.genre = "17";
  EXPECT_FALSE(WriteId3v1(gbkPath("a.mp3"), numbers));
  EXPECT_EQ(dir.read("a.mp3"), test::Audio(300));
}

TEST_F(Id3v1File, ShortFilesAndMissingFiles) {
  dir.write("short.mp3", "abc");
  Id3v1Fields f;
  EXPECT_FALSE(ReadId3v1(gbkPath("short.mp3"), f));
  f.title = "T";
  ASSERT_TRUE(WriteId3v1(gbkPath("short.mp3"), f));
  // Three bytes are too few to hold a block, so the write appends one: 3 + 128.
  EXPECT_EQ(size("short.mp3"), 131u);
  EXPECT_FALSE(ReadId3v1(gbkPath("missing.mp3"), f));
  // A failed write on a missing file does not create it.
  EXPECT_FALSE(WriteId3v1(gbkPath("missing.mp3"), f));
  EXPECT_FALSE(dir.exists("missing.mp3"));
  dir.mkdir("folder.mp3");
  EXPECT_FALSE(WriteId3v1(gbkPath("folder.mp3"), f));
}

// A read-only file (attribute 1) is not written, whoever runs the program.
TEST_F(Id3v1File, ReadOnlyFileIsNotWritten) {
  dir.write("a.mp3", test::Audio(300));
  ASSERT_TRUE(platform::SetAttributes(gbkPath("a.mp3"), platform::kAttrReadOnly));
  Id3v1Fields f;
  f.title = "T";
  EXPECT_FALSE(WriteId3v1(gbkPath("a.mp3"), f));
  EXPECT_EQ(dir.read("a.mp3"), test::Audio(300));
}

}  // namespace
}  // namespace corvanel
