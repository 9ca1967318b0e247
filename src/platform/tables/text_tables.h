// Compiled-in tables behind the text services: GB18030 (GBK two-byte codes and the
// four-byte ranges), simplified/traditional pairs and the pinyin of each GBK character.
// text_tables.cpp is written by tools/text_tables/generate.cpp from ICU; a test compares
// it with ICU over every two-byte code and every BMP code point.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvanel::platform::tables {

// Two-byte codes: lead 0x81..0xFE, trail 0x40..0xFE.
inline constexpr int kLeadCount = 126;
inline constexpr int kTrailCount = 191;
inline constexpr std::size_t TwoByteIndex(unsigned lead, unsigned trail) {
  return static_cast<std::size_t>(lead - 0x81) * kTrailCount + (trail - 0x40);
}

// The code point of each two-byte code (0: no character).
extern const std::uint16_t kTwoByteToUnicode[kLeadCount * kTrailCount];

// Four-byte codes b1 b2 b3 b4 (b1, b3 in 0x81..0xFE; b2, b4 in 0x30..0x39) have the linear
// number ((b1-0x81)*10 + b2-0x30)*1260 + (b3-0x81)*10 + b4-0x30. Within a range, linear
// numbers and BMP code points advance together. Sorted by linear number; the code points
// are not in the same order, so a reverse lookup needs its own sorted copy.
struct FourByteRange {
  std::uint32_t linear;
  std::uint32_t codePoint;
  std::uint32_t length;
};
extern const FourByteRange kFourByteRanges[];
extern const std::size_t kFourByteRangeCount;

// The planes above the BMP follow one another from this linear number on (90 30 81 30).
inline constexpr std::uint32_t kSupplementaryLinear = 0x2E248;

// Two-byte GBK code -> two-byte GBK code, sorted by the first.
struct CodePair {
  std::uint16_t from;
  std::uint16_t to;
};
extern const CodePair kToSimplified[];
extern const std::size_t kToSimplifiedCount;
extern const CodePair kToTraditional[];
extern const std::size_t kToTraditionalCount;

// kPinyinSyllables[kPinyin[TwoByteIndex(lead, trail)] - 1] is the reading; 0: none.
extern const char* const kPinyinSyllables[];
extern const std::size_t kPinyinSyllableCount;
extern const std::uint16_t kPinyin[kLeadCount * kTrailCount];

}  // namespace corvanel::platform::tables
