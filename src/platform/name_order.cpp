/*
 * Builds the name-order key by decoding UTF-8 and mapping each code point below U+10000 through
 * the upper-case table. Code points above that are written as their two surrogate units, not
 * upper-cased. Every unit is appended high byte first. CompareNameOrder compares two such keys and
 * falls back to the raw bytes.
 */
#include "platform/name_order.h"

#include <memory>

namespace corvanel::platform {
namespace {

// The upper-case table, filled once.
const char16_t* upperTable() {
  // Built on the first call, which C++ static initialisation makes happen once even across
  // threads. The 65536-entry table lives on the heap.
  static const std::unique_ptr<UpperCaseTable> table = [] {
    auto t = std::make_unique<UpperCaseTable>();
    FillUpperCaseTable(*t);
    return t;
  }();
  return table->data();
}

// Decodes one UTF-8 sequence at `i`; a malformed one is one byte of U+FFFD.
char32_t decode(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The length comes from the lead byte. A stray continuation byte or a lead byte of F8 and above
  // leaves length 0.
  int length = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) length = 2, cp = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) length = 3, cp = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) length = 4, cp = b0 & 0x07, min = 0x10000;
  // A truncated sequence, a bad continuation byte, an overlong form (C0 80 gives 0, below min
  // 0x80), a surrogate or a value past U+10FFFF each advance one byte only. Each following
  // continuation byte then yields its own U+FFFD.
  if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

}  // namespace

void AppendNameOrderKey(std::string_view utf8Name, std::string& key) {
  const char16_t* upper = upperTable();
  const auto put = [&key](char16_t unit) {
    const char bytes[2] = {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    key.append(bytes, 2);
  };
  for (std::size_t i = 0; i < utf8Name.size();) {
    const auto c = static_cast<unsigned char>(utf8Name[i]);
    // ASCII needs no decoding and indexes the table directly.
    if (c < 0x80) {
      put(upper[c]);
      ++i;
      continue;
    }
    const char32_t cp = decode(utf8Name, i);
    if (cp < 0x10000) {
      put(upper[cp]);
    } else {
      // For example, U+1F600 gives 0xD83D then 0xDE00. These units sort below U+E000..U+FFFF, as
      // in UTF-16 order.
      put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
}

int CompareNameOrder(std::string_view a, std::string_view b) {
  std::string ka, kb;
  AppendNameOrderKey(a, ka);
  AppendNameOrderKey(b, kb);
  // Bytes compare as unsigned chars, so the high-first pairs compare as 16-bit units.
  if (const int c = ka.compare(kb); c != 0) return c;
  // Keys equal after upper-casing, such as "A" and "a", are ordered by their bytes. Zero is
  // returned only for identical names.
  return a.compare(b);
}

}  // namespace corvanel::platform
