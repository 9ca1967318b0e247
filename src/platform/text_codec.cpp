/*
 * Converts between GBK byte strings and UTF-8, with GB18030 four-byte sequences for characters
 * outside GBK. The gb18030 part decodes one character at a time through the compiled-in tables,
 * and encodes through reverse lookups that are built on first use; the UTF-8 side has its own
 * encoder and a strict decoder. Utf8ToGbk feeds nextUtf8 into AppendEncoded. The GBK-to-UTF-8
 * direction runs through appendGbk, which serves two-byte characters from a cached table of their
 * UTF-8 bytes and hands everything else to DecodeNext. Strict calls give no value or false at the
 * first bad character, and the lossy ones write \xNN instead; EscapedNativeText only checks UTF-8
 * and escapes the bytes outside a valid sequence.
 */
#include "platform/text_codec.h"

#include "platform/tables/gb18030.h"
#include "platform/tables/text_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace corvanel::platform {
namespace gb18030 {
namespace {

// The reverse lookups, built once from the tables: the two-byte code of each BMP code
// point, and the four-byte ranges ordered by code point.
struct Reverse {
  // Indexed by BMP code point; 0 means no two-byte code. 0 cannot be a real code, because every
  // lead byte is at least 0x81, so the high byte of a stored code is never 0.
  std::vector<std::uint16_t> twoByte = std::vector<std::uint16_t>(0x10000, 0);
  std::vector<tables::FourByteRange> byCodePoint;

  Reverse() {
    // Pairs are visited in ascending order, so when two codes give the same code point the later
    // pair overwrites the earlier one and becomes the encoding. Entries of 0 (no character) are
    // skipped.
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
        if (const std::uint16_t c = tables::kTwoByteToUnicode[tables::TwoByteIndex(lead, trail)])
          twoByte[c] = static_cast<std::uint16_t>(lead << 8 | trail);
    byCodePoint.assign(tables::kFourByteRanges, tables::kFourByteRanges + tables::kFourByteRangeCount);
    // Sorting by code point lets AppendEncoded binary-search the ranges; the table itself is
    // sorted by linear number only.
    std::sort(byCodePoint.begin(), byCodePoint.end(),
              [](const auto& a, const auto& b) { return a.codePoint < b.codePoint; });
  }
};

// Built on the first call and kept for the rest of the run; C++ makes the initialisation of a
// function-local static thread-safe. DecodeNext never calls this, so only encoding pays for the
// build.
const Reverse& reverse() {
  static const Reverse r;
  return r;
}

bool isDigitByte(unsigned char b) { return b >= 0x30 && b <= 0x39; }
bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Inverts the linear-number formula by peeling off digits from the last byte, in bases 10, 126 and
// 10. Example: 189000 gives b4 0, leaving 18900; that gives b3 0, leaving 150; that gives b2 0 and
// b1 15. The bytes are 90 30 81 30.
void appendFourBytes(std::uint32_t linear, std::string& out) {
  const auto b4 = linear % 10;
  linear /= 10;
  const auto b3 = linear % 126;
  linear /= 126;
  const auto b2 = linear % 10;
  const auto b1 = linear / 10;
  out += static_cast<char>(0x81 + b1);
  out += static_cast<char>(0x30 + b2);
  out += static_cast<char>(0x81 + b3);
  out += static_cast<char>(0x30 + b4);
}

}  // namespace

// Precondition: pos < text.size(), since the first byte is read unchecked. ASCII is one byte. A
// lead byte followed by a digit byte starts a four-byte code, and any other second byte is read as
// a two-byte trail.
std::optional<char32_t> DecodeNext(std::string_view text, std::size_t& pos) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b = at(pos);
  if (b < 0x80) {
    ++pos;
    return b;
  }
  // 0x80 and 0xFF are not lead bytes, and a lead byte in the last position has no trail; both fail
  // without moving pos.
  if (!isLeadByte(b) || pos + 1 >= text.size()) return std::nullopt;
  const unsigned char second = at(pos + 1);
  if (isDigitByte(second)) {
    // All four bytes must be present, and the third must again be a lead byte and the fourth a
    // digit.
    if (pos + 3 >= text.size() || !isLeadByte(at(pos + 2)) || !isDigitByte(at(pos + 3))) return std::nullopt;
    const std::uint32_t linear = ((b - 0x81u) * 10 + (second - 0x30u)) * 1260 +
                                 (at(pos + 2) - 0x81u) * 10 + (at(pos + 3) - 0x30u);
    char32_t c = 0;
    // From 90 30 81 30 on, code points follow the linear number directly, one plane after another,
    // with no range table.
    if (linear >= tables::kSupplementaryLinear) {
      const std::uint32_t offset = linear - tables::kSupplementaryLinear;
      // The highest four-byte code, FE 39 FE 39, has linear number 1587599, far past U+10FFFF. Any
      // offset of 0x100000 or more is refused.
      if (offset >= 0x100000) return std::nullopt;
      c = 0x10000 + offset;
    } else {
      const auto* end = tables::kFourByteRanges + tables::kFourByteRangeCount;
      // upper_bound finds the first range that starts after linear; the range before it is the
      // only one that can contain it.
      const auto* it = std::upper_bound(tables::kFourByteRanges, end, linear,
                                        [](std::uint32_t l, const auto& r) { return l < r.linear; });
      // A linear number below the first range's start has no character.
      if (it == tables::kFourByteRanges) return std::nullopt;
      --it;
      // A number in the gap after a range's last member has no character. Example: a range at 100
      // with length 5 holds 100..104, so 105 fails here.
      if (linear - it->linear >= it->length) return std::nullopt;
      c = it->codePoint + (linear - it->linear);
    }
    pos += 4;
    return c;
  }
  if (second < 0x40 || second > 0xFE) return std::nullopt;
  // TwoByteIndex is lead-major: 81 40 is index 0, and FE FE is 125*191 + 190 = 24065, the last of
  // the 24066 entries.
  const std::uint16_t c = tables::kTwoByteToUnicode[tables::TwoByteIndex(b, second)];
  if (c == 0) return std::nullopt;
  pos += 2;
  return c;
}

// Tries in order: ASCII as itself, then the supplementary planes by arithmetic, then the two-byte
// code, then the four-byte ranges. Nothing is appended when the result is false.
bool AppendEncoded(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return true;
  }
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
  if (c >= 0x10000) {
    // U+10000 maps to linear 189000 and so to 90 30 81 30. Each code point above it adds one to
    // the linear number.
    appendFourBytes(tables::kSupplementaryLinear + (c - 0x10000), out);
    return true;
  }
  const Reverse& r = reverse();
  // A two-byte code is preferred whenever one exists, so a character is written as four bytes only
  // when GBK lacks it.
  if (const std::uint16_t code = r.twoByte[c]) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
    return true;
  }
  // The same search as in DecodeNext, now over the copy ordered by code point. A code point below
  // the first range, or in a gap after a range, gives false.
  const auto it = std::upper_bound(r.byCodePoint.begin(), r.byCodePoint.end(), static_cast<std::uint32_t>(c),
                                   [](std::uint32_t v, const auto& range) { return v < range.codePoint; });
  if (it == r.byCodePoint.begin()) return false;
  const auto& range = *(it - 1);
  if (c - range.codePoint >= range.length) return false;
  appendFourBytes(range.linear + (c - range.codePoint), out);
  return true;
}

}  // namespace gb18030

namespace {

// True for empty text too, which lets the converters return it unchanged.
bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// UTF-8 encoding for code points up to U+10FFFF, which is all the callers here can produce.
// Example: U+4E2D gives 0xE0 | 4 = E4, then 0x80 | 0x38 = B8, then 0x80 | 0x2D = AD.
void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point of the well-formed UTF-8 sequence at `pos` (no overlong forms, no
// surrogates, nothing beyond U+10FFFF), advancing `pos`.
std::optional<char32_t> nextUtf8(std::string_view in, std::size_t& pos) {
  // Precondition: pos < in.size().
  const auto b = static_cast<unsigned char>(in[pos]);
  std::size_t length;
  char32_t c;
  char32_t minimum;
  if (b < 0x80) {
    ++pos;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    length = 2, c = b & 0x1Fu, minimum = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3, c = b & 0x0Fu, minimum = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4, c = b & 0x07u, minimum = 0x10000;
  } else {
    // A continuation byte (10xxxxxx), or 0xF8..0xFF, cannot start a sequence.
    return std::nullopt;
  }
  // A sequence cut off by the end of the input is refused, not read past the end.
  if (pos + length > in.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(in[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (next & 0x3Fu);
  }
  // The per-length minimum rejects overlong forms: C0 80 builds 0, which is below 0x80.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  pos += length;
  return c;
}

}  // namespace

// Any bad UTF-8 or unencodable code point discards the whole result. The reserve is only a hint: a
// three-byte UTF-8 character found in GBK shrinks to two bytes, but a four-byte GB18030 code can
// outgrow its source.
std::optional<std::string> Utf8ToGbk(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = nextUtf8(text, i);
    if (!c || !gb18030::AppendEncoded(*c, out)) return std::nullopt;
  }
  return out;
}

namespace {

// The UTF-8 form of every two-byte character, built once: its bytes in the low three
// bytes, their count in the top one; 0 where the pair is no character.
const std::uint32_t* twoByteUtf8() {
  static const std::vector<std::uint32_t> table = [] {
    // 24066 entries, one per TwoByteIndex value.
    std::vector<std::uint32_t> t(tables::TwoByteIndex(0xFE, 0xFE) + 1);
    std::string bytes;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        const std::size_t index = tables::TwoByteIndex(lead, trail);
        const char32_t c = tables::kTwoByteToUnicode[index];
        if (c == 0) continue;
        bytes.clear();
        appendUtf8(c, bytes);
        // Example: U+4E2D, UTF-8 E4 B8 AD, packs to 0x03ADB8E4, with the count 3 on top and the
        // first byte lowest. Table code points are at most U+FFFF, so three bytes always suffice.
        std::uint32_t packed = static_cast<std::uint32_t>(bytes.size()) << 24;
        for (std::size_t b = 0; b < bytes.size(); ++b)
          packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[b])) << (8 * b);
        t[index] = packed;
      }
    return t;
  }();
  return table.data();
}

// GBK to UTF-8, appended to `out`. ASCII and two-byte characters go through a small
// buffer; four-byte sequences take the general decoder. A byte that does not convert is
// written as \xNN when `lossy`, else the result is false and `out` as it was.
bool appendGbk(std::string_view gbk, std::string& out, bool lossy) {
  static const char* hex = "0123456789ABCDEF";
  // Kept so that a strict failure can cut out back to what the caller had before.
  const std::size_t before = out.size();
  // Paths and names are mostly ASCII: the leading ASCII part goes over in one piece.
  std::size_t start = 0;
  while (start < gbk.size() && static_cast<unsigned char>(gbk[start]) < 0x80) ++start;
  out.append(gbk.data(), start);
  if (start == gbk.size()) return true;
  const std::uint32_t* utf8 = twoByteUtf8();
  // Output is staged here and appended in pieces, instead of one append per character.
  char chunk[256];
  std::size_t n = 0;
  for (std::size_t i = start; i < gbk.size();) {
    // Each step adds at most four bytes, so flushing once more than 252 are held keeps the memcpy
    // below inside the 256 bytes.
    if (n > sizeof chunk - 4) {
      out.append(chunk, n);
      n = 0;
    }
    const auto b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) {
      chunk[n++] = static_cast<char>(b);
      ++i;
      continue;
    }
    // The fast path is a lead byte, with a trail in 0x40..0xFE, whose cached entry is not 0.
    if (b >= 0x81 && b <= 0xFE && i + 1 < gbk.size()) {
      const auto trail = static_cast<unsigned char>(gbk[i + 1]);
      if (trail >= 0x40 && trail <= 0xFE) {
        if (const std::uint32_t packed = utf8[tables::TwoByteIndex(b, trail)]) {
          // Four bytes are written, and the count of those that belong kept.
          const unsigned char bytes[4] = {static_cast<unsigned char>(packed), static_cast<unsigned char>(packed >> 8),
                                          static_cast<unsigned char>(packed >> 16), 0};
          // n grows only by the count. The unused tail bytes are overwritten by the next character
          // or never flushed.
          std::memcpy(chunk + n, bytes, 4);
          n += packed >> 24;
          i += 2;
          continue;
        }
      }
    }
    // Flushed before the slow path, because DecodeNext's result is appended straight to out and
    // must land after what the chunk holds.
    out.append(chunk, n);
    n = 0;
    // Reached for four-byte codes and for anything the fast path refused. DecodeNext repeats the
    // checks and leaves i in place on failure.
    if (const auto c = gb18030::DecodeNext(gbk, i)) {
      appendUtf8(*c, out);
      continue;
    }
    if (!lossy) {
      out.resize(before);
      return false;
    }
    // The bad byte only; what follows may still be readable.
    out += "\\x";
    // Example: a stray 0x80 becomes the four characters \x80, with capital hex digits.
    out += hex[b >> 4];
    out += hex[b & 15];
    // Only the bad byte is skipped; the next byte is read afresh, possibly as a lead byte.
    ++i;
  }
  out.append(chunk, n);
  return true;
}

}  // namespace

// A high surrogate must be followed by a low one, and a lone low surrogate also fails. Example:
// D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
std::optional<std::string> Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    appendUtf8(c, out);
  }
  return out;
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  std::optional<std::string> out(std::in_place);
  if (isAscii(gbk)) {
    out->assign(gbk);
    return out;
  }
  // ASCII was copied above. A two-byte GBK character becomes two or three UTF-8 bytes, hence 1.5
  // times the input.
  out->reserve(gbk.size() + gbk.size() / 2);
  // Goes through the strict appendGbk; on failure the partly built string is dropped.
  if (!AppendGbkAsUtf8(gbk, *out)) return std::nullopt;
  return out;
}

bool AppendGbkAsUtf8(std::string_view gbk, std::string& out) { return appendGbk(gbk, out, false); }

// When the literal does not convert, its UTF-8 bytes are returned unchanged instead of failing.
std::string Gbk(std::string_view utf8Literal) {
  auto gbk = Utf8ToGbk(utf8Literal);
  return gbk ? *gbk : std::string(utf8Literal);
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
  std::string out;
  AppendGbkAsUtf8Lossy(gbk, out);
  return out;
}

void AppendGbkAsUtf8Lossy(std::string_view gbk, std::string& out) { appendGbk(gbk, out, true); }

// Walks one sequence at a time. The lead byte gives the length n (0 for a continuation byte or
// 0xF8..0xFF); every following byte must be a continuation byte, and the sequence must fit in the
// text.
std::string EscapedNativeText(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size();) {
    const auto b = static_cast<unsigned char>(raw[i]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    bool valid = n > 0 && i + n <= raw.size();
    for (std::size_t k = 1; valid && k < n; ++k) valid = (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
    if (valid && n > 1) {
      // Overlong forms, surrogates and values past U+10FFFF are no valid UTF-8.
      std::uint32_t cp = b & (0xFF >> (n + 1));
      for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(raw[i + k]) & 0x3F);
      // Indexed by length; entries 0 and 1 are never read, because n > 1 here.
      static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      valid = cp >= kMin[n] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (valid) {
      out.append(raw.substr(i, n));
      i += n;
    } else {
      // Room for \xNN plus the terminator. Only the first byte of an invalid sequence is escaped
      // and the rest are examined again, so a lone C3 at the end gives \xC3.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      ++i;
    }
  }
  return out;
}

}  // namespace corvanel::platform
