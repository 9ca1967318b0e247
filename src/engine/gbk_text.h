// Character-wise helpers for GBK byte strings.
//
// A character is one byte of 0x80 or below, or a lead byte above 0x80 with the byte after
// it (whatever its value); a lead byte at the very end stands alone. Names from outside
// GBK arrive as GB18030 four-byte sequences (lead, digit, lead, digit); the walk takes such
// a sequence as one character so that no rule splits it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvanel {

struct GbkChar {
  unsigned char lead = 0;  // 0 for a one-byte character
  unsigned char byte = 0;  // the byte, or the second byte of a multi-byte character
  unsigned char third = 0;   // GB18030 four-byte sequences only
  unsigned char fourth = 0;  // GB18030 four-byte sequences only
  std::uint8_t length = 1;   // 1, 2 or 4

  std::string Text() const;
  void AppendTo(std::string& out) const;
  bool operator==(const GbkChar&) const = default;
};

// Length in bytes of the character that starts at `pos`.
std::size_t GbkCharLength(std::string_view text, std::size_t pos);

std::int32_t GbkCharCount(std::string_view text);
std::vector<GbkChar> GbkSplitChars(std::string_view text);
std::string GbkMid(std::string_view text, std::int32_t start, std::int32_t count);
std::string GbkLeft(std::string_view text, std::int32_t n);
std::string GbkRight(std::string_view text, std::int32_t n);
bool IsGbkHanzi(std::string_view text);

// ASCII letter case folding, byte-wise.
char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLowerText(std::string_view text);

// Finds `needle` in `text` from byte `from`, matching only at character starts. With
// `ignoreCase`, ASCII letters match regardless of case. npos when absent.
std::size_t GbkFind(std::string_view text, std::string_view needle, std::size_t from = 0,
                    bool ignoreCase = false);
// Same, searching backwards for the last match that starts at or before `before`.
std::size_t GbkFindLast(std::string_view text, std::string_view needle,
                        std::size_t before = std::string_view::npos, bool ignoreCase = false);

// Replaces occurrences of `from` by `to`, left to right, without overlap and without
// searching replaced text again, at most `limit` times (0 or below: all).
std::string GbkReplace(std::string_view text, std::string_view from, std::string_view to,
                       std::int32_t limit, bool ignoreCase);

// A number typed by the user: the leading decimal number of the text (sign, digits,
// fraction), 0 when there is none, as a real number; and truncated toward zero.
double ReadNumberReal(std::string_view text);
std::int32_t ReadNumber(std::string_view text);

}  // namespace corvanel
