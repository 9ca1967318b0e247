// Parsing and rendering of the ID3v2 tag; pure functions over bytes.
#include "media/id3v2.h"

#include <algorithm>
#include <array>

namespace corvanel {
namespace {

constexpr std::size_t kFrameHeaderSize = 10;
constexpr std::size_t kSizeFieldOffset = 6;
constexpr std::uint32_t kSyncsafeLimit = 1u << 28;
constexpr char kLanguage[] = "chi";

// Frames read with FindFrameText alone.
struct TextFrame {
  std::string Id3v2Fields::*member;
  const char* id;
};
const std::array<TextFrame, 9> kTextFrames = {{
    {&Id3v2Fields::title, "TIT2"},
    {&Id3v2Fields::artist, "TPE1"},
    {&Id3v2Fields::album, "TALB"},
    {&Id3v2Fields::track, "TRCK"},
    {&Id3v2Fields::url, "WXXX"},
    {&Id3v2Fields::rightsNotice, "TCOP"},
    {&Id3v2Fields::encodedBy, "TENC"},
    {&Id3v2Fields::originArtist, "TOPE"},
    {&Id3v2Fields::composer, "TCOM"},
}};

std::uint32_t bigEndian32(std::string_view four) {
  std::uint32_t v = 0;
  for (char c : four) v = (v << 8) | static_cast<unsigned char>(c);
  return v;
}

// The body of the first frame `id` in the block, cut short where the block ends.
std::optional<std::string_view> frameBody(std::string_view block, std::string_view id) {
  const auto at = block.find(id);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + kFrameHeaderSize;
  if (start >= block.size()) return std::string_view();
  const std::uint32_t length = bigEndian32(block.substr(at + 4, 4));
  return block.substr(start, length);
}

// The decimal number a text starts with: blanks, a sign, digits, a fraction.
struct LeadingNumber {
  std::size_t consumed = 0;  // bytes of the number (0: the text starts with none)
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
  bool IsZero() const { return whole.find_first_not_of('0') == std::string_view::npos &&
                               fraction.find_first_not_of('0') == std::string_view::npos; }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

LeadingNumber leadingNumber(std::string_view t) {
  LeadingNumber n;
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) n.negative = t[i++] == '-';
  std::size_t from = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  n.whole = t.substr(from, i - from);
  if (i < t.size() && t[i] == '.') {
    from = ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    n.fraction = t.substr(from, i - from);
  }
  if (n.whole.empty() && n.fraction.empty()) return LeadingNumber{};
  n.consumed = i;
  return n;
}

// The number as decimal text, without a fractional part when it is whole.
std::string numberText(const LeadingNumber& n) {
  if (n.IsZero()) return "0";
  std::string_view whole = n.whole;
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  std::string_view fraction = n.fraction;
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  std::string text = n.negative ? "-" : "";
  text += whole.empty() ? std::string_view("0") : whole;
  if (!fraction.empty()) {
    text += '.';
    text += fraction;
  }
  return text;
}

// The genre number of a TCON text: leading bytes are dropped one by one (at most as many
// as the text has) while the text's number is zero, so "(17)" and "(((((3" give 17 and 3.
// Linear: a start that finds no number has skipped blanks to reach that verdict, and every
// start among those blanks finds the same, so the walk resumes after them.
std::string genreNumber(std::string_view t) {
  std::size_t dropped = 0;
  while (dropped < t.size()) {
    const std::string_view rest = t.substr(dropped);
    const LeadingNumber n = leadingNumber(rest);
    if (!n.IsZero()) break;
    // Every later start inside a number whose value is zero gives zero as well.
    const std::size_t blanks = std::min(rest.find_first_not_of(" \t"), rest.size());
    dropped += std::max<std::size_t>({n.consumed, blanks, 1});
  }
  return numberText(leadingNumber(t.substr(std::min(dropped, t.size()))));
}

void appendFrame(std::string& out, const char* id, std::uint32_t bodyLength) {
  out += id;
  out += EncodeFrameSize(bodyLength);
}

}  // namespace

std::optional<std::uint64_t> Id3v2BlockLength(std::string_view header, std::uint64_t fileLength) {
  if (header.size() < kId3v2HeaderSize || header.substr(0, 3) != "ID3") return std::nullopt;
  const std::uint64_t length = bigEndian32(header.substr(kSizeFieldOffset, 4));
  if (length > fileLength) return std::nullopt;
  return length;
}

std::string FrameBodyToText(std::string_view bytes) {
  const auto start = bytes.find_first_not_of('\0');
  if (start == std::string_view::npos) return {};
  const auto rest = bytes.substr(start);
  return std::string(rest.substr(0, rest.find('\0')));
}

std::string FindFrameText(std::string_view block, std::string_view frameId) {
  const auto body = frameBody(block, frameId);
  return body ? FrameBodyToText(*body) : std::string();
}

void ParseId3v2Block(std::string_view block, Id3v2Fields& fields) {
  fields.tagId = "ID3";
  for (const auto& f : kTextFrames) fields.*f.member = FindFrameText(block, f.id);
  fields.year = FindFrameText(block, block.find("TYER") != std::string_view::npos ? "TYER" : "TDRC");
  // Encoding byte, language code and a description that ends with a zero byte come
  // before the text.
  for (auto [member, id] : {std::pair{&Id3v2Fields::comment, "COMM"}, std::pair{&Id3v2Fields::lyrics, "USLT"}}) {
    std::string_view body = frameBody(block, id).value_or(std::string_view());
    if (body.size() > 2) {
      const auto zero = body.find('\0', 2);
      if (zero != std::string_view::npos) body.remove_prefix(zero + 1);
    }
    fields.*member = FrameBodyToText(body);
  }
  const auto genre = frameBody(block, "TCON");
  fields.genre = genre ? genreNumber(FrameBodyToText(*genre)) : std::string();
}

bool ParseId3v2(std::string_view file, Id3v2Fields& fields) {
  const auto length = Id3v2BlockLength(file, file.size());
  if (!length) return false;
  ParseId3v2Block(file.substr(0, static_cast<std::size_t>(*length)), fields);
  return true;
}

std::string EncodeFrameSize(std::uint32_t n) {
  std::string out(7, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((n >> (24 - 8 * i)) & 0xFF);
  return out;
}

std::string EncodeSyncsafe(std::uint32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((value >> (21 - 7 * i)) & 0x7F);
  return out;
}

std::uint32_t DecodeSyncsafe(std::string_view fourBytes) {
  std::uint32_t v = 0;
  for (char c : fourBytes.substr(0, 4)) v = (v << 7) | (static_cast<unsigned char>(c) & 0x7Fu);
  return v;
}

std::optional<std::string> RenderId3v2(const Id3v2Fields& f) {
  std::string frames;
  int count = 0;  // frames other than TCON
  const auto text = [&](const char* id, const std::string& value) {
    if (value.empty()) return;
    appendFrame(frames, id, static_cast<std::uint32_t>(value.size() + 1));
    frames += value;
    ++count;
  };
  const auto withLanguage = [&](const char* id, const std::string& value) {
    if (value.empty()) return;
    appendFrame(frames, id, static_cast<std::uint32_t>(value.size() + 5));
    frames += kLanguage;
    frames += '\0';
    frames += value;
    ++count;
  };
  text("TENC", f.encodedBy);
  if (!f.url.empty()) {
    appendFrame(frames, "WXXX", static_cast<std::uint32_t>(f.url.size() + 2));
    frames += '\0';
    frames += f.url;
    ++count;
  }
  text("TCOP", f.rightsNotice);
  withLanguage("COMM", f.comment);
  withLanguage("USLT", f.lyrics);
  text("TDRC", f.year);
  text("TYER", f.year);
  text("TOPE", f.originArtist);
  text("TCOM", f.composer);
  text("TALB", f.album);
  text("TPE1", f.artist);
  if (!f.genre.empty()) {
    appendFrame(frames, "TCON", static_cast<std::uint32_t>(f.genre.size() + 3));
    frames += '(';
    frames += f.genre;
    frames += ')';
  }
  text("TRCK", f.track);
  text("TIT2", f.title);
  if (count == 0) return std::nullopt;
  const std::uint64_t sizeValue = frames.size() + kId3v2HeaderSize;
  if (sizeValue >= kSyncsafeLimit) return std::nullopt;
  std::string tag = "ID3";
  tag += '\x03';
  tag += '\0';
  tag += '\0';
  tag += EncodeSyncsafe(static_cast<std::uint32_t>(sizeValue));
  tag += frames;
  tag.append(kId3v2Padding, '\0');
  return tag;
}

}  // namespace corvanel
