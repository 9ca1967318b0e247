// Parsing and rendering of the ID3v1 block; pure functions over bytes.
#include "media/id3v1.h"

#include <array>

namespace corvanel {
namespace {

struct TextField {
  std::string Id3v1Fields::*member;
  std::size_t offset;
  std::size_t width;
};

constexpr std::size_t kTitleOffset = 3;
constexpr std::size_t kZeroByteOffset = 125;
constexpr std::size_t kTrackOffset = 126;
constexpr std::size_t kGenreOffset = 127;
constexpr int kLastKnownGenre = 146;

const std::array<TextField, 5> kTextFields = {{
    {&Id3v1Fields::title, 3, 30},
    {&Id3v1Fields::artist, 33, 30},
    {&Id3v1Fields::album, 63, 30},
    {&Id3v1Fields::year, 93, 4},
    {&Id3v1Fields::comment, 97, 28},
}};

std::string upToZero(std::string_view range) {
  const auto zero = range.find('\0');
  return std::string(range.substr(0, zero));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The byte written for `text` at offsets 125..127: an empty text gives 0, a decimal
// number (leading digits) gives its value when it is at most 255. For the byte before the
// track, a one-byte text that is no digit is the byte itself, which is how it was read.
std::optional<unsigned char> byteValue(const std::string& text, bool rawByteAllowed) {
  if (text.empty()) return 0;
  if (!isDigit(text[0])) {
    if (rawByteAllowed && text.size() == 1) return static_cast<unsigned char>(text[0]);
    return std::nullopt;
  }
  unsigned value = 0;
  for (char c : text) {
    if (!isDigit(c)) break;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255) return std::nullopt;
  }
  return static_cast<unsigned char>(value);
}

}  // namespace

bool ParseId3v1(std::string_view data, Id3v1Fields& fields) {
  if (data.size() < kId3v1Size) return false;
  const std::string_view block = data.substr(data.size() - kId3v1Size);
  if (block.substr(0, 3) != "TAG") return false;
  fields.tagId = "TAG";
  for (const auto& f : kTextFields) fields.*f.member = upToZero(block.substr(f.offset, f.width));
  const auto zeroByte = static_cast<unsigned char>(block[kZeroByteOffset]);
  fields.zeroByte = zeroByte == 0 ? std::string() : std::string(1, static_cast<char>(zeroByte));
  fields.track = std::to_string(static_cast<unsigned char>(block[kTrackOffset]));
  const int genre = static_cast<unsigned char>(block[kGenreOffset]);
  if (genre <= kLastKnownGenre) fields.genre = std::to_string(genre);
  return true;
}

std::optional<std::string> RenderId3v1(const Id3v1Fields& fields) {
  std::string block = "TAG";
  for (const auto& f : kTextFields) {
    const std::string& text = fields.*f.member;
    if (text.size() > f.width) return std::nullopt;
    block += text;
    block.append(f.width - text.size(), '\0');
  }
  block.append(3, '\0');
  const auto zeroByte = byteValue(fields.zeroByte, true);
  const auto track = byteValue(fields.track, false);
  const auto genre = byteValue(fields.genre, false);
  if (!zeroByte || !track || !genre) return std::nullopt;
  block[kZeroByteOffset] = static_cast<char>(*zeroByte);
  block[kTrackOffset] = static_cast<char>(*track);
  block[kGenreOffset] = static_cast<char>(*genre);
  bool anyText = false;
  for (std::size_t i = kTitleOffset; i < kZeroByteOffset - 1; ++i) anyText = anyText || block[i] != '\0';
  if (!anyText) return std::nullopt;
  return block;
}

}  // namespace corvanel
