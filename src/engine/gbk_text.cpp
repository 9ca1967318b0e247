/*
 * Walks GBK byte strings one character at a time, so that counting, slicing, searching and
 * replacing never start or end inside a multi-byte character. GbkCharLength is the single rule for
 * character size, and the character walks in this file all step by it. GbkSplitChars and GbkMid
 * build on it for character slicing. matchesAt serves GbkFind, GbkFindLast and GbkReplace, folding
 * case only in one-byte characters. ReadNumberReal and ReadNumber read a typed text leniently,
 * giving 0 when it holds no number.
 */
#include "engine/gbk_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace corvanel {
namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string GbkChar::Text() const {
  std::string out;
  AppendTo(out);
  return out;
}

// Writes 1, 2 or 4 bytes according to length; a one-byte character uses only byte, and lead is not
// written.
void GbkChar::AppendTo(std::string& out) const {
  if (length == 1) {
    out += static_cast<char>(byte);
    return;
  }
  out += static_cast<char>(lead);
  out += static_cast<char>(byte);
  if (length == 4) {
    out += static_cast<char>(third);
    out += static_cast<char>(fourth);
  }
}

// Precondition: pos < text.size(). A four-byte sequence needs a digit, a byte above 0x80 and a
// digit after the lead, so 81 30 81 30 counts as 4 while 81 30 41 30 counts as 2.
std::size_t GbkCharLength(std::string_view text, std::size_t pos) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (b(pos) <= 0x80) return 1;
  // A lead byte at the very end stands alone, so no read goes past the text.
  if (pos + 1 >= text.size()) return 1;
  // pos + 3 < size guarantees that the three following bytes exist.
  if (pos + 3 < text.size() && isDigit(b(pos + 1)) && b(pos + 2) > 0x80 && isDigit(b(pos + 3)))
    return 4;
  return 2;
}

std::int32_t GbkCharCount(std::string_view text) {
  std::int32_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += GbkCharLength(text, i)) ++count;
  return count;
}

std::vector<GbkChar> GbkSplitChars(std::string_view text) {
  std::vector<GbkChar> chars;
  // Reserving by bytes gives an upper bound, since every character has at least one byte.
  chars.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t len = GbkCharLength(text, i);
    GbkChar c;
    c.length = static_cast<std::uint8_t>(len);
    if (len == 1) {
      c.byte = static_cast<unsigned char>(text[i]);
    } else {
      c.lead = static_cast<unsigned char>(text[i]);
      c.byte = static_cast<unsigned char>(text[i + 1]);
      if (len == 4) {
        c.third = static_cast<unsigned char>(text[i + 2]);
        c.fourth = static_cast<unsigned char>(text[i + 3]);
      }
    }
    chars.push_back(c);
    i += len;
  }
  return chars;
}

// start is 1-based and counts characters, and count is clipped to what remains: with 5 characters,
// start 4 and count 10 give characters 4 and 5. A start outside 1..size or a count of 0 or below
// gives an empty string.
std::string GbkMid(std::string_view text, std::int32_t start, std::int32_t count) {
  const auto chars = GbkSplitChars(text);
  const auto size = static_cast<std::int64_t>(chars.size());
  if (start < 1 || start > size || count <= 0) return {};
  const std::int64_t last = start + std::min<std::int64_t>(count, size - start + 1) - 1;
  std::string out;
  for (std::int64_t i = start; i <= last; ++i) chars[static_cast<std::size_t>(i - 1)].AppendTo(out);
  return out;
}

std::string GbkLeft(std::string_view text, std::int32_t n) { return GbkMid(text, 1, n); }

std::string GbkRight(std::string_view text, std::int32_t n) {
  if (n <= 0) return {};
  const std::int32_t size = GbkCharCount(text);
  // An n at or above the character count returns the text as it is; otherwise, with 5 characters
  // and n = 2, the slice starts at character 4.
  if (n >= size) return std::string(text);
  return GbkMid(text, size - n + 1, n);
}

// True only for exactly two bytes falling within one of the three lead/trail range pairs below.
bool IsGbkHanzi(std::string_view text) {
  if (text.size() != 2) return false;
  const auto b1 = static_cast<unsigned char>(text[0]);
  const auto b2 = static_cast<unsigned char>(text[1]);
  return (b1 >= 0xB0 && b1 <= 0xF7 && b2 >= 0xA1 && b2 <= 0xFE) ||
         (b1 >= 0x81 && b1 <= 0xA0 && b2 >= 0x40 && b2 <= 0xFE) ||
         (b1 >= 0xAA && b1 <= 0xFE && b2 >= 0x40 && b2 <= 0xA0);
}

// Only A to Z and a to z shift by 32; every other byte, including those above 0x7F, passes
// through.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string AsciiLowerText(std::string_view text) {
  // Only one-byte characters are letters; trail bytes of two-byte characters stay as they are.
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t len = GbkCharLength(out, i);
    if (len == 1) out[i] = AsciiLower(out[i]);
    i += len;
  }
  return out;
}

static bool matchesAt(std::string_view text, std::size_t pos, std::string_view needle,
                      bool ignoreCase) {
  // The bounds check comes first, so every byte read below stays inside text.
  if (pos + needle.size() > text.size()) return false;
  // Most places differ at the first byte (a lead byte folds to itself).
  const char first = text[pos];
  // Reading needle[0] needs a non-empty needle; every caller here returns early on an empty one.
  if (first != needle[0] && (!ignoreCase || AsciiLower(first) != AsciiLower(needle[0]))) return false;
  if (!ignoreCase) return text.compare(pos, needle.size(), needle) == 0;
  // Only one-byte characters fold: the second byte of a two-byte character may lie in the
  // ASCII letter range, and folding it would match a different character.
  for (std::size_t k = 0; k < needle.size();) {
    const std::size_t len = GbkCharLength(needle, k);
    if (len == 1) {
      if (AsciiLower(text[pos + k]) != AsciiLower(needle[k])) return false;
    } else if (text.compare(pos + k, len, needle.substr(k, len)) != 0) {
      return false;
    }
    k += len;
  }
  return true;
}

std::size_t GbkFind(std::string_view text, std::string_view needle, std::size_t from,
                    bool ignoreCase) {
  // An empty needle matches at from itself, when from lies within the text or at its end.
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  // The walk starts at 0, not at from, so character boundaries stay right; positions before from
  // are passed over, and a from inside a character moves on to the next boundary.
  for (std::size_t i = 0; i < text.size(); i += GbkCharLength(text, i)) {
    if (i < from) continue;
    if (matchesAt(text, i, needle, ignoreCase)) return i;
  }
  return std::string_view::npos;
}

std::size_t GbkFindLast(std::string_view text, std::string_view needle, std::size_t before,
                        bool ignoreCase) {
  std::size_t found = std::string_view::npos;
  // For an empty needle the result is before, capped to the text length; with the default npos
  // that is the text's end.
  if (needle.empty()) return std::min(before, text.size());
  // Walks forward and overwrites found at each match, so the result is the last start at or before
  // the limit.
  for (std::size_t i = 0; i < text.size() && i <= before; i += GbkCharLength(text, i))
    if (matchesAt(text, i, needle, ignoreCase)) found = i;
  return found;
}

std::string GbkReplace(std::string_view text, std::string_view from, std::string_view to,
                       std::int32_t limit, bool ignoreCase) {
  // An empty from would match everywhere, so the text is returned unchanged.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::int32_t done = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // A limit of 0 or below removes the cap. After a match the walk jumps over the matched bytes,
    // so "aaa" with from "aa" and to "b" gives "ba".
    if ((limit <= 0 || done < limit) && matchesAt(text, i, from, ignoreCase)) {
      out += to;
      i += from.size();
      ++done;
      continue;
    }
    // With no match here, a whole character is copied, so later matches can start only at
    // character starts.
    const std::size_t len = GbkCharLength(text, i);
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

double ReadNumberReal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && isDigit(static_cast<unsigned char>(text[i]))) {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && isDigit(static_cast<unsigned char>(text[i]))) {
      number += text[i++];
      digits = true;
    }
  }
  // A sign or point without any digit is no number: "-", "." and "+.x" give 0.
  if (!digits) return 0.0;
  // An exponent is taken only when digits follow the e: "1e3" gives 1000, but "1e" and "1e+" give
  // 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool expDigits = false;
    while (j < text.size() && isDigit(static_cast<unsigned char>(text[j]))) {
      exponent += text[j++];
      expDigits = true;
    }
    if (expDigits) number += exponent;
  }
  // strtod reads the buffer built above, which holds only the accepted characters, so trailing
  // text such as the "abc" of "12abc" never reaches it.
  return std::strtod(number.c_str(), nullptr);
}

std::int32_t ReadNumber(std::string_view text) {
  // trunc moves toward zero, so "-3.9" gives -3. A NaN gives 0, and values at or beyond the int32
  // limits saturate: "1e12" gives INT32_MAX.
  const double value = std::trunc(ReadNumberReal(text));
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace corvanel
