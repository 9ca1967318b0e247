// Chinese text services on GBK text: width forms, capital numerals, simplified and
// traditional characters, pinyin. From the compiled-in tables (platform/tables).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvanel::platform {

// Full-width forms of the ASCII characters 0x21..0x7E become those characters; everything
// else stays. ToFullWidth is the reverse. Text that is not valid GBK is returned unchanged.
std::string ToHalfWidth(std::string_view gbk);
std::string ToFullWidth(std::string_view gbk);

// A number in Chinese capital numerals (壹贰叁, 拾佰仟, 万 and 亿). With amountStyle it is a
// sum of money ending in 元整 (圓整 in traditional script). Simplified or traditional
// characters. 0 gives 零 (零元整); a negative number starts with 负 (負).
std::string ToChineseCapitals(std::int64_t number, bool amountStyle, bool simplified);

// Replaces every run of ASCII digits of the GBK text by ToChineseCapitals of its value, read
// as a decimal number of any length (leading zeros carry no value). Digit bytes inside a
// multi-byte character are not digits.
std::string DigitsToCapitals(std::string_view gbk, bool amountStyle, bool simplified);

// Character-by-character conversion of Chinese characters between traditional and
// simplified forms. A character whose counterpart is not a two-byte GBK character stays, so
// the byte length of the text never changes.
std::string ToSimplified(std::string_view gbk);
std::string ToTraditional(std::string_view gbk);

// The reading of one two-byte GBK Chinese character as lower-case ASCII letters without
// tone (ü written as v); empty for anything else or a character without a known reading.
std::string PinyinOf(std::string_view gbkChar);

}  // namespace corvanel::platform
