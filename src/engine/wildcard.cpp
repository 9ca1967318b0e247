/*
 * Matches a wildcard pattern against a text after splitting both into GBK characters. Plain
 * characters and "?" step through both sides. Each "*" accepts at once when the rest of the
 * pattern equals the text's end; otherwise it jumps to the first text character equal to the
 * pattern character after it.
 */
#include "engine/wildcard.h"

#include "engine/gbk_text.h"

#include <vector>

namespace corvanel {
namespace {

// Only one-byte characters are folded; two- and four-byte characters compare byte for byte.
GbkChar lower(GbkChar c) {
  if (c.length == 1) c.byte = static_cast<unsigned char>(AsciiLower(static_cast<char>(c.byte)));
  return c;
}

bool same(const GbkChar& a, const GbkChar& b, bool caseSensitive) {
  return caseSensitive ? a == b : lower(a) == lower(b);
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view text, bool caseSensitive) {
  const std::vector<GbkChar> p = GbkSplitChars(pattern);
  const std::vector<GbkChar> t = GbkSplitChars(text);
  const std::size_t n = p.size();
  const std::size_t m = t.size();
  // 1-based positions; a position past the end holds the empty character.
  const auto at = [](const std::vector<GbkChar>& chars, std::size_t pos) -> const GbkChar* {
    return pos >= 1 && pos <= chars.size() ? &chars[pos - 1] : nullptr;
  };
  const auto isStar = [](const GbkChar* c) { return c && c->length == 1 && c->byte == '*'; };
  const auto isQuestion = [](const GbkChar* c) { return c && c->length == 1 && c->byte == '?'; };

  std::size_t pi = 1, ti = 1;
  for (std::size_t round = 0; round < n; ++round) {
    const GbkChar* c = at(p, pi);
    if (!isStar(c)) {
      const GbkChar* d = at(t, ti);
      if (isQuestion(c)) {
        if (!d) return false;
      } else if (!c || !d) {
        if (c || d) return false;
      } else if (!same(*c, *d, caseSensitive)) {
        return false;
      }
      // Reaching the pattern's last character ends the loop with ti on the text's last matched
      // character, which the final check compares with m.
      if (pi >= n) break;
      ++pi;
      ++ti;
      continue;
    }
    ++pi;
    // The rest of the pattern equals the text's end: a match.
    const std::size_t rest = pi <= n ? n - pi + 1 : 0;
    if (rest <= m) {
      bool tail = true;
      for (std::size_t k = 0; k < rest && tail; ++k) tail = p[pi - 1 + k] == t[m - rest + k];
      if (tail) return true;
    }
    const GbkChar* c2 = at(p, pi);
    if (!c2) return true;
    std::size_t f = 0;
    for (std::size_t pos = ti; pos <= m; ++pos)
      if (pos >= 1 && same(*c2, t[pos - 1], caseSensitive)) {
        f = pos;
        break;
      }
    // No text character from ti on equals the character after the star, so the pattern cannot
    // match.
    if (!f) return false;
    ++pi;
    ti = f + 1;
  }
  return ti >= m;
}

}  // namespace corvanel
