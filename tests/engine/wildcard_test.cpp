/*
 * Table test for WildcardMatch. '*' spans any run of characters, and '?' takes exactly one
 * character. Without a star, the whole text must match. Characters are counted as multibyte units,
 * so '?' takes one Chinese character or one four-byte sequence, never a single byte. With case
 * ignored, letters compare in either case in both pattern and text.
 */
#include "engine/wildcard.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

using corvanel::WildcardMatch;
using corvanel::test::G;

namespace {

// A false caseSensitive lets letters of either case match. The match field holds the expected
// result.
struct Case {
  const char* name;
  std::string pattern;
  std::string text;  // GBK (or raw bytes)
  bool caseSensitive;
  bool match;
};

}  // namespace

TEST(WildcardMatch, Table) {
  // 𠀀 (U+20000) is outside GBK: a GB18030 four-byte sequence, one character.
  const std::string fourByte = "\x95\x32\x82\x36";
  // "*c" fails against "abcd" because the literal after the last star must end the text.
  const Case cases[] = {
      {"star and extension", "*.txt", "a.txt", false, true},
      {"question needs one character", "a?c", "abc", false, true},
      {"question is not nothing", "a?c", "ac", false, false},
      {"no star: whole text", "abc", "abcd", false, false},
      {"exact", "abc", "abc", false, true},
      {"star around", "*a*", "abc", false, true},
      {"two stars", "a*b*", "abxbc", false, true},
      {"upper pattern, case ignored", "*.TXT", "a.txt", false, true},
      {"upper pattern, case kept", "*.TXT", "a.txt", true, false},
      {"letters compare in either case", "A?C", "abc", false, true},
      {"letters case-sensitive", "A?C", "abc", true, false},
      {"star then a text that must end", "*c", "abcd", false, false},
      {"question is one Chinese character", G("文?.txt"), G("文件.txt"), false, true},
      {"question is not two characters", G("文?.txt"), G("文件夹.txt"), false, false},
      {"Chinese after a star", G("*件"), G("文件"), false, true},
      {"Chinese searched after a star", G("*件*"), G("文件夹"), false, true},
      {"missing Chinese character", G("*件*"), G("文夹"), false, false},
      {"four-byte sequence is one character", "a?b", "a" + fourByte + "b", false, true},
      {"four-byte sequence is not two", "a??b", "a" + fourByte + "b", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.text, c.caseSensitive), c.match) << c.name;
}
