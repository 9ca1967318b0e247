// Our tags read by TagLib, and TagLib's ID3v2.3 single-byte tags read by us.
#include "media/id3v1.h"
#include "media/id3v2.h"

#include "support/temp_dir.h"
#include "tag_bytes.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tstring.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using test::G;

// Ten MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz) of silence, so that TagLib takes the
// file for an MP3.
std::string MpegFrames() {
  // 417 bytes is one frame at this rate without padding: 144 × 128000 / 44100 = 417.96, rounded
  // down.
  std::string frame(417, '\0');
  frame[0] = '\xFF';
  frame[1] = '\xFB';
  frame[2] = '\x90';
  frame[3] = '\x00';
  std::string out;
  // Ten frames give TagLib enough audio to take the file as valid MPEG.
  for (int i = 0; i < 10; ++i) out += frame;
  return out;
}

// Raw bytes, as TagLib holds single-byte (Latin-1) text.
std::string Raw(const TagLib::String& s) { return s.to8Bit(false); }
// Holds the bytes as Latin-1, so GBK bytes set through it are stored as the same single bytes.
TagLib::String Latin1(const std::string& bytes) { return TagLib::String(bytes, TagLib::String::Latin1); }

std::string FrameText(TagLib::ID3v2::Tag& tag, const char* id) {
  const auto& frames = tag.frameListMap()[id];
  return frames.isEmpty() ? std::string("<none>") : Raw(frames.front()->toString());
}

class TagLibInterop : public ::testing::Test {
 protected:
  test::TempDir dir;
  // The native path is for TagLib and the GBK path for our reader and writer; both name the same
  // file.
  std::string native(const std::string& name) const { return dir.path() + "/" + name; }
  std::string gbk(const std::string& name) const { return dir.gbkFolder() + G(name); }
};

TEST_F(TagLibInterop, TagLibReadsOurId3v2) {
  dir.write("song.mp3", MpegFrames());
  Id3v2Fields f;
  f.title = G("标题");  // GBK bytes travel as single-byte text
  f.artist = "Artist";
  f.originArtist = "Origin";
  f.composer = "Composer";
  f.album = "Album";
  f.year = "2009";
  f.comment = "Comment";
  f.lyrics = "Lyrics";
  f.track = "7";
  f.genre = "17";
  f.url = "http://example.org/";
  f.rightsNotice = "Rights";
  f.encodedBy = "Encoder";
  ASSERT_TRUE(WriteId3v2(gbk("song.mp3"), f));

  // The second argument false tells TagLib not to read audio properties.
  TagLib::MPEG::File file(native("song.mp3").c_str(), false);
  ASSERT_TRUE(file.isValid());
  ASSERT_TRUE(file.hasID3v2Tag());
  TagLib::ID3v2::Tag& tag = *file.ID3v2Tag();
  // Our writer emits ID3v2.3.
  EXPECT_EQ(tag.header()->majorVersion(), 3u);
  EXPECT_EQ(Raw(tag.title()), f.title);
  EXPECT_EQ(Raw(tag.artist()), "Artist");
  EXPECT_EQ(Raw(tag.album()), "Album");
  EXPECT_EQ(Raw(tag.comment()), "Comment");
  EXPECT_EQ(tag.year(), 2009u);
  EXPECT_EQ(tag.track(), 7u);
  // The genre is written as the number 17, which TagLib turns into the name of genre 17 in the
  // standard ID3v1 list, Rock.
  EXPECT_EQ(Raw(tag.genre()), "Rock");
  EXPECT_EQ(FrameText(tag, "TOPE"), "Origin");
  EXPECT_EQ(FrameText(tag, "TCOM"), "Composer");
  EXPECT_EQ(FrameText(tag, "TCOP"), "Rights");
  EXPECT_EQ(FrameText(tag, "TENC"), "Encoder");
  const auto& lyrics = tag.frameListMap()["USLT"];
  ASSERT_FALSE(lyrics.isEmpty());
  auto* uslt = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(lyrics.front());
  ASSERT_NE(uslt, nullptr);
  EXPECT_EQ(Raw(uslt->text()), "Lyrics");
  // Lyrics go in a USLT frame with language code "chi"; the URL goes in a WXXX frame.
  EXPECT_EQ(uslt->language(), TagLib::ByteVector("chi"));
  const auto& urls = tag.frameListMap()["WXXX"];
  ASSERT_FALSE(urls.isEmpty());
  auto* wxxx = dynamic_cast<TagLib::ID3v2::UserUrlLinkFrame*>(urls.front());
  ASSERT_NE(wxxx, nullptr);
  EXPECT_EQ(Raw(wxxx->url()), "http://example.org/");
}

TEST_F(TagLibInterop, TagLibReadsOurId3v1) {
  dir.write("song.mp3", MpegFrames());
  Id3v1Fields f;
  f.title = G("标题");
  f.artist = "Artist";
  f.album = "Album";
  f.year = "2001";
  f.comment = "Comment";
  f.track = "5";
  f.genre = "17";
  ASSERT_TRUE(WriteId3v1(gbk("song.mp3"), f));

  TagLib::MPEG::File file(native("song.mp3").c_str(), false);
  ASSERT_TRUE(file.hasID3v1Tag());
  TagLib::ID3v1::Tag& tag = *file.ID3v1Tag();
  EXPECT_EQ(Raw(tag.title()), f.title);
  EXPECT_EQ(Raw(tag.artist()), "Artist");
  EXPECT_EQ(Raw(tag.album()), "Album");
  EXPECT_EQ(tag.year(), 2001u);
  EXPECT_EQ(Raw(tag.comment()), "Comment");
  EXPECT_EQ(tag.track(), 5u);
  // In ID3v1 the genre stays a number byte, 17.
  EXPECT_EQ(tag.genreNumber(), 17u);
}

TEST_F(TagLibInterop, WeReadTagLibsId3v23SingleByteTags) {
  dir.write("song.mp3", MpegFrames());
  {
    TagLib::MPEG::File file(native("song.mp3").c_str(), false);
    ASSERT_TRUE(file.isValid());
    // true creates the tag when the file has none.
    TagLib::ID3v2::Tag* v2 = file.ID3v2Tag(true);
    v2->setTitle(Latin1(G("标题")));
    v2->setArtist(Latin1("Artist"));
    v2->setAlbum(Latin1("Album"));
    v2->setComment(Latin1("Comment"));
    v2->setYear(2009);
    v2->setTrack(7);
    v2->setGenre(Latin1("17"));  // written as "(17)"; a genre word alone reads as 0
    TagLib::ID3v1::Tag* v1 = file.ID3v1Tag(true);
    v1->setTitle(Latin1("Title1"));
    v1->setArtist(Latin1("Artist1"));
    v1->setTrack(4);
    // TagLib stores this genre name as its number in the ID3v1 block, so we read it back as "17".
    v1->setGenre(Latin1("Rock"));
    // Saved as ID3v2.3 with other tags stripped; the block then ends, closing the file before our
    // reader opens it.
    ASSERT_TRUE(file.save(TagLib::MPEG::File::AllTags, TagLib::File::StripOthers, TagLib::ID3v2::v3));
  }
  Id3v2Fields f;
  ASSERT_TRUE(ReadId3v2(gbk("song.mp3"), f));
  EXPECT_EQ(f.title, G("标题"));
  EXPECT_EQ(f.artist, "Artist");
  EXPECT_EQ(f.album, "Album");
  EXPECT_EQ(f.comment, "Comment");
  EXPECT_EQ(f.year, "2009");
  EXPECT_EQ(f.track, "7");
  // The "(17)" form TagLib wrote reads back as the bare number.
  EXPECT_EQ(f.genre, "17");

  Id3v1Fields v1;
  ASSERT_TRUE(ReadId3v1(gbk("song.mp3"), v1));
  EXPECT_EQ(v1.title, "Title1");
  EXPECT_EQ(v1.artist, "Artist1");
  EXPECT_EQ(v1.track, "4");
  EXPECT_EQ(v1.genre, "17");
}

TEST_F(TagLibInterop, OurRewriteOfATagLibTagKeepsTheAudio) {
  const std::string audio = MpegFrames();
  dir.write("song.mp3", audio);
  {
    TagLib::MPEG::File file(native("song.mp3").c_str(), false);
    file.ID3v2Tag(true)->setTitle(Latin1("Old"));
    file.ID3v2Tag()->setAlbum(Latin1("Album"));
    ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3));
  }
  Id3v2Fields f;
  ASSERT_TRUE(ReadId3v2(gbk("song.mp3"), f));
  f.title = "New";
  // Rewrites the TagLib tag with only the title changed, keeping the album read from it.
  ASSERT_TRUE(WriteId3v2(gbk("song.mp3"), f));
  const std::string content = dir.read("song.mp3");
  ASSERT_GE(content.size(), audio.size());
  // The audio must sit unchanged at the end of the file, whatever length the new tag has.
  EXPECT_EQ(content.substr(content.size() - audio.size()), audio);
  TagLib::MPEG::File file(native("song.mp3").c_str(), false);
  ASSERT_TRUE(file.hasID3v2Tag());
  EXPECT_EQ(Raw(file.ID3v2Tag()->title()), "New");
  EXPECT_EQ(Raw(file.ID3v2Tag()->album()), "Album");
}

}  // namespace
}  // namespace corvanel
