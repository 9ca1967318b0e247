// What the instant preview shows for a list row: the extension sets, the MP3 tag summary,
// the bytes of a text preview, the explanatory balloons and the lyrics export's answers.
// Plain decisions over GBK text; the window does the showing.
#pragma once

#include "engine/tag_fields.h"

#include <string>
#include <string_view>

namespace corvanel {

// The text after the last "." of the part after the last separator ("/" or "\"); empty
// when there is no "." in that part.
std::string FileExtension(std::string_view name);

enum class PreviewKind { None, Mp3Tags, Image, Text, Music, Shortcut };

struct PreviewSets {
  static bool IsImage(std::string_view lowerExt);
  static bool IsText(std::string_view lowerExt);
  static bool IsMusic(std::string_view lowerExt);
};

std::string LowerAscii(std::string_view text);

// Fills the gaps of the ID3v2 half from the ID3v1 half (title, artist, album, year,
// comment, track, genre) and joins the non-empty ID3v2 fields, each after its label, with
// `separator`. `lyrics` receives the ID3v2 lyrics.
std::string MergeTagSummary(TagFields& tags, std::string_view separator, std::string& lyrics);

// The maximum number of bytes a text preview reads.
inline constexpr std::size_t kTextPreviewBytes = 10000;

// The text a preview shows of the first bytes read from a file: up to the first zero byte.
std::string TextPreviewBytes(std::string_view head);
// True when the text, with every space removed, is empty.
bool IsBlankText(std::string_view text);
// True when the bytes are valid UTF-8 and contain at least one byte above 0x7F.
bool IsNonAsciiUtf8(std::string_view bytes);

// The balloon texts (GBK) of the three preview kinds.
struct PreviewBalloon {
  std::string title, text;
};
PreviewBalloon ImagePreviewBalloon();
PreviewBalloon TextPreviewBalloon();
PreviewBalloon MusicPreviewBalloon();

// The status text of step 4 and of a shortcut.
std::string Mp3StatusText(const std::string& summary);
std::string ShortcutStatusText(const std::string& target);
// The popup text of an MP3 with lyrics.
std::string LyricsPopupText(const std::string& lyrics);

// The warning when there are no lyrics to save, by the extension of the row's name.
PreviewBalloon NoLyricsBalloon(std::string_view name);
PreviewBalloon NoRowForLyricsBalloon();
PreviewBalloon LyricsSavedBalloon(bool ok);

// The status-bar width of a part holding `text`: its length in bytes x 6.25 + 35.
int FactPartWidth(std::string_view text);

}  // namespace corvanel
