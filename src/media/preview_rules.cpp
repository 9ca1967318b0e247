/*
 * Decides what the instant preview shows for a file, working on GBK text with no window code. The
 * extension is taken from the last path part, lowered without touching double-byte characters, and
 * matched against fixed image, text and music sets. MP3 tags are merged from ID3v1 into ID3v2 and
 * joined into a labelled summary. Text previews are cut to a byte limit and at the first zero
 * byte, then tested for UTF-8. The remaining functions build fixed GBK status, popup and balloon
 * texts and a status-bar width.
 */
#include "media/preview_rules.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace corvanel {

using platform::Gbk;

namespace {

// A linear search over a small fixed array. The match is exact and case-sensitive, so callers pass
// a lowered extension.
template <std::size_t N>
bool inSet(const std::array<std::string_view, N>& set, std::string_view ext) {
  return std::find(set.begin(), set.end(), ext) != set.end();
}

}  // namespace

std::string FileExtension(std::string_view name) {
  // Only the last path part is searched for a dot. So "v1.2/readme" gives "", "a.tar.gz" gives
  // "gz", ".ini" gives "ini" and "name." gives "".
  const std::size_t sep = name.find_last_of("/\\");
  const std::string_view last = sep == std::string_view::npos ? name : name.substr(sep + 1);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos) return {};
  return std::string(last.substr(dot + 1));
}

std::string LowerAscii(std::string_view text) {
  // GBK trail bytes can fall into A-Z: walk lead/trail pairs so that only single-byte
  // letters change.
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    // A byte 0x81–0xFE is a lead byte, and its trail byte is skipped even when it lies in 'A'–'Z'.
    // For example, a lead followed by 0x41 leaves the 0x41 unchanged.
    if (c >= 0x81 && c <= 0xFE) {
      ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
  }
  return out;
}

bool PreviewSets::IsImage(std::string_view ext) {
  static constexpr std::array<std::string_view, 5> kSet{"gif", "jpg", "bmp", "ico", "cur"};
  return inSet(kSet, ext);
}

bool PreviewSets::IsText(std::string_view ext) {
  static constexpr std::array<std::string_view, 17> kSet{"txt", "ini", "inf",  "bat",  "key", "reg",
                                                         "log", "h",   "htm",  "html", "shtm", "shtml",
                                                         "asp", "php", "jsp",  "js",   "css"};
  return inSet(kSet, ext);
}

bool PreviewSets::IsMusic(std::string_view ext) {
  static constexpr std::array<std::string_view, 3> kSet{"mp3", "wav", "mid"};
  return inSet(kSet, ext);
}

std::string MergeTagSummary(TagFields& tags, std::string_view separator, std::string& lyrics) {
  Id3v2Fields& v2 = tags.id3v2;
  const Id3v1Fields& v1 = tags.id3v1;
  // Fills only empty ID3v2 fields, so a non-empty ID3v2 value always wins over ID3v1. The merge
  // writes into `tags`, so the caller sees the changes.
  const auto fill = [](std::string& to, const std::string& from) {
    if (to.empty()) to = from;
  };
  fill(v2.title, v1.title);
  fill(v2.artist, v1.artist);
  fill(v2.album, v1.album);
  fill(v2.year, v1.year);
  fill(v2.comment, v1.comment);
  fill(v2.track, v1.track);
  fill(v2.genre, v1.genre);

  // The parts appear in this fixed order. Original artist, composer, URL, rights notice and
  // encoded-by have no ID3v1 fallback. With title "A", album "B", every other field empty and
  // separator " ", the summary is 歌曲:A 专辑:B (labels in GBK). With no fields at all, the summary is
  // "".
  const std::pair<const std::string*, const char*> parts[] = {
      {&v2.title, "歌曲:"},   {&v2.artist, "歌手:"}, {&v2.originArtist, "原创:"}, {&v2.composer, "作曲:"},
      {&v2.album, "专辑:"},   {&v2.year, "年代:"},   {&v2.comment, "注释:"},      {&v2.track, "音轨:"},
      {&v2.genre, "流派:"},   {&v2.url, "网址:"},    {&v2.rightsNotice, "版权:"}, {&v2.encodedBy, "编码:"},
  };
  std::string summary;
  for (const auto& [field, label] : parts) {
    if (field->empty()) continue;
    // The separator goes only between parts, never before the first one.
    if (!summary.empty()) summary += separator;
    summary += Gbk(label);
    summary += *field;
  }
  lyrics = v2.lyrics;
  return summary;
}

std::string TextPreviewBytes(std::string_view head) {
  // Cut to kTextPreviewBytes first, then at the first zero byte, so "ab\0cd" yields "ab".
  head = head.substr(0, kTextPreviewBytes);
  const std::size_t zero = head.find('\0');
  return std::string(zero == std::string_view::npos ? head : head.substr(0, zero));
}

// Only the space character counts as blank. An empty text is blank, but a tab or line break makes
// it not blank.
bool IsBlankText(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

bool IsNonAsciiUtf8(std::string_view bytes) {
  bool nonAscii = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // ASCII bytes are valid but never make the result true, so pure ASCII returns false.
    if (c < 0x80) {
      ++i;
      continue;
    }
    nonAscii = true;
    int more = 0;
    std::uint32_t cp = 0;
    // Lead bytes C0, C1 and F5 and above, and stray continuation bytes 80–BF, are rejected here.
    // The mask keeps the payload bits of the lead byte.
    if (c >= 0xC2 && c <= 0xDF) more = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) more = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) more = 3, cp = c & 0x07;
    else return false;
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(more) && i + j < bytes.size(); ++j) {
      const auto t = static_cast<unsigned char>(bytes[i + j]);
      // Each continuation byte must have the form 10xxxxxx and adds six bits. For E4 B8 AD the
      // value goes 4, then 0x138, then 0x4E2D.
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // A sequence cut by the end of the bytes read (the 10,000-byte limit can split a
    // character) still counts as UTF-8 when what is there is well formed.
    if (j <= static_cast<std::size_t>(more)) return true;
    // Rejects overlong three- and four-byte forms, UTF-16 surrogates and values above 0x10FFFF; E0
    // 80 80 decodes to 0 and fails. Overlong two-byte forms cannot reach this point because C0 and
    // C1 were refused earlier.
    if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    // Skips the lead byte and all of its continuation bytes.
    i += static_cast<std::size_t>(more) + 1;
  }
  return nonAscii;
}

PreviewBalloon ImagePreviewBalloon() {
  return {Gbk("图像预览"),
          Gbk("图像预览：读取图像文件的内容显示于图片框中\r\n如高宽超出许可范围则自动决定高宽\r\n可预览的图像格式："
              "gif jpg bmp ico cur\r\n您可以于菜单[其他]-[即时预览]-[图像预览]设定是否预览图像")};
}

PreviewBalloon TextPreviewBalloon() {
  return {Gbk("文本预览"),
          Gbk("文本预览：读取文本文件的内容显示于编辑框中\r\n如超出前10000长度，则忽略超出部分\r\n可预览的文本格式："
              "txt ini inf bat key reg log h html htm shtml shtm asp jsp php css\r\n您可以于菜单[其他]-[即时预览]-["
              "文本预览]设定是否预览文本")};
}

PreviewBalloon MusicPreviewBalloon() {
  return {Gbk("音乐预览"),
          Gbk("音乐预览：播放音乐文件的内容\r\n\r\n可预览的音乐格式：mp3 wav mid\r\n您可以于菜单[其他]-[即时预览]-["
              "音乐预览]设定是否预览音乐")};
}

std::string Mp3StatusText(const std::string& summary) {
  // An MP3 with no tag text gets a fixed notice instead of an empty status.
  return summary.empty() ? Gbk("当前MP3文件没有任何标签信息") : summary;
}

std::string ShortcutStatusText(const std::string& target) { return Gbk("指向目标：") + target; }

std::string LyricsPopupText(const std::string& lyrics) { return Gbk("歌词摘要：\r\n\r\n") + lyrics; }

PreviewBalloon NoLyricsBalloon(std::string_view name) {
  // The extension is lowered first, so "SONG.MP3" counts as MP3 and gets the message that the file
  // has no lyrics inside.
  const bool mp3 = LowerAscii(FileExtension(name)) == "mp3";
  return {Gbk("当前没有歌词！"),
          mp3 ? Gbk("这虽然是MP3音乐文件，但是不包含歌词。") : Gbk("这不是一个MP3音乐文件！")};
}

PreviewBalloon NoRowForLyricsBalloon() {
  return {Gbk("没有选定文件"), Gbk("您还没有选定列表框中的文件。\r\n只有选定了之后才能判断歌词存在与否。")};
}

PreviewBalloon LyricsSavedBalloon(bool ok) {
  return {Gbk("保存歌词"), ok ? Gbk("写出成功，MP3音乐的内置歌词已经保存到本地，您可用记事本等程序打开它")
                              : Gbk("写出失败！请检查该写出位置是否被占用")};
}

// The width grows by 6.25 per byte and is truncated toward zero. 12 bytes give 12 × 6.25 + 35 =
// 110, and 3 bytes give 53.75, so 53.
int FactPartWidth(std::string_view text) { return static_cast<int>(static_cast<double>(text.size()) * 6.25 + 35); }

}  // namespace corvanel
