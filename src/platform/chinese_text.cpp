// Capital numerals, simplified/traditional characters and pinyin on GBK text.
#include "platform/text_services.h"

#include "platform/text_codec.h"

#include "platform/tables/text_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace corvanel::platform {
namespace {

// ---- capital numerals ----------------------------------------------------------------
//
// Written as on cheques and receipts: every digit in its capital form, 壹 before 拾 also at
// the start (壹拾伍), one 零 for each gap of zeros inside the number (壹仟零伍, 壹万零壹拾,
// 壹拾亿零壹万), nothing for trailing zeros. Groups of four digits take 万 and 亿; above
// 亿 the units repeat (万亿, 亿亿), so numbers of any length stay readable. Traditional
// script uses the forms of Taiwan (貳, 參, 陸, 萬, 億, 圓).
// ICU's rule-based spellout (zh, financial) is not used: it leaves out the 零 between groups
// (拾亿壹万), counts 兆 and 京, and falls back to Arabic digits from about 10^19 on, a length
// that digit runs in names reach easily.

struct Numerals {
  std::array<std::string, 10> digits;
  std::array<std::string, 4> units;  // "", 拾, 佰, 仟
  std::string wan, yi, minus, amountEnd;
};

Numerals makeNumerals(bool simplified) {
  Numerals n;
  const char* digits[2][10] = {{"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"},
                               {"零", "壹", "貳", "參", "肆", "伍", "陸", "柒", "捌", "玖"}};
  const int script = simplified ? 0 : 1;
  for (int i = 0; i < 10; ++i) n.digits[i] = Gbk(digits[script][i]);
  n.units = {std::string(), Gbk("拾"), Gbk("佰"), Gbk("仟")};
  n.wan = Gbk(simplified ? "万" : "萬");
  n.yi = Gbk(simplified ? "亿" : "億");
  n.minus = Gbk(simplified ? "负" : "負");
  n.amountEnd = Gbk(simplified ? "元整" : "圓整");
  return n;
}

const Numerals& numerals(bool simplified) {
  static const Numerals simple = makeNumerals(true);
  static const Numerals traditional = makeNumerals(false);
  return simplified ? simple : traditional;
}

std::string_view stripZeros(std::string_view digits) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

// One group of up to four digits, the first of them not 0.
void appendGroup(std::string_view digits, const Numerals& n, std::string& out) {
  bool gap = false;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[i] - '0';
    if (d == 0) {
      gap = true;
      continue;
    }
    if (gap) out += n.digits[0];
    gap = false;
    out += n.digits[static_cast<std::size_t>(d)];
    out += n.units[digits.size() - 1 - i];
  }
}

// Digits without leading zeros, not empty.
void appendNumber(std::string_view digits, const Numerals& n, std::string& out) {
  if (digits.size() <= 4) {
    appendGroup(digits, n, out);
    return;
  }
  const std::size_t lowWidth = digits.size() <= 8 ? 4 : 8;
  const std::string_view high = digits.substr(0, digits.size() - lowWidth);
  const std::string_view low = digits.substr(digits.size() - lowWidth);
  appendNumber(high, n, out);
  out += lowWidth == 4 ? n.wan : n.yi;
  const std::string_view rest = stripZeros(low);
  if (rest.empty()) return;
  if (rest.size() < low.size()) out += n.digits[0];
  appendNumber(rest, n, out);
}

std::string capitalsOfDigits(std::string_view digits, bool negative, bool amountStyle,
                             bool simplified) {
  const Numerals& n = numerals(simplified);
  const std::string_view value = stripZeros(digits);
  std::string out;
  if (value.empty()) {
    out = n.digits[0];
  } else {
    if (negative) out = n.minus;
    appendNumber(value, n, out);
  }
  if (amountStyle) out += n.amountEnd;
  return out;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Length of the GBK character at `pos`: a byte above 0x80 opens a two-byte character, or a
// four-byte one when digits follow the lead bytes (GB18030), as the engine walks text.
std::size_t charLength(std::string_view text, std::size_t pos) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (b(pos) <= 0x80 || pos + 1 >= text.size()) return 1;
  if (pos + 3 < text.size() && isDigit(b(pos + 1)) && b(pos + 2) > 0x80 && isDigit(b(pos + 3)))
    return 4;
  return 2;
}

// ---- simplified/traditional and pinyin, from the tables -----------------------------

std::uint16_t codeAt(std::string_view gbk, std::size_t i) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[i]) << 8 |
                                    static_cast<unsigned char>(gbk[i + 1]));
}

std::string mapChars(std::string_view gbk, const tables::CodePair* pairs, std::size_t count) {
  std::string out(gbk);
  const tables::CodePair* end = pairs + count;
  for (std::size_t i = 0; i < gbk.size();) {
    const std::size_t len = charLength(gbk, i);
    if (len == 2) {
      const std::uint16_t code = codeAt(gbk, i);
      const auto* it = std::lower_bound(pairs, end, code,
                                        [](const tables::CodePair& p, std::uint16_t c) { return p.from < c; });
      if (it != end && it->from == code) {
        out[i] = static_cast<char>(it->to >> 8);
        out[i + 1] = static_cast<char>(it->to & 0xFF);
      }
    }
    i += len;
  }
  return out;
}

}  // namespace

std::string ToChineseCapitals(std::int64_t number, bool amountStyle, bool simplified) {
  // The magnitude through unsigned arithmetic, so that the lowest value has one too.
  const std::uint64_t magnitude = number < 0 ? 0 - static_cast<std::uint64_t>(number)
                                             : static_cast<std::uint64_t>(number);
  return capitalsOfDigits(std::to_string(magnitude), number < 0, amountStyle, simplified);
}

std::string DigitsToCapitals(std::string_view gbk, bool amountStyle, bool simplified) {
  std::string out;
  out.reserve(gbk.size() * 2);
  for (std::size_t i = 0; i < gbk.size();) {
    if (isDigit(static_cast<unsigned char>(gbk[i]))) {
      std::size_t end = i;
      while (end < gbk.size() && isDigit(static_cast<unsigned char>(gbk[end]))) ++end;
      out += capitalsOfDigits(gbk.substr(i, end - i), false, amountStyle, simplified);
      i = end;
      continue;
    }
    const std::size_t len = charLength(gbk, i);
    out.append(gbk.substr(i, len));
    i += len;
  }
  return out;
}

std::string ToSimplified(std::string_view gbk) {
  return mapChars(gbk, tables::kToSimplified, tables::kToSimplifiedCount);
}
std::string ToTraditional(std::string_view gbk) {
  return mapChars(gbk, tables::kToTraditional, tables::kToTraditionalCount);
}

std::string PinyinOf(std::string_view gbkChar) {
  if (gbkChar.size() != 2 || static_cast<unsigned char>(gbkChar[0]) <= 0x80) return {};
  const auto lead = static_cast<unsigned char>(gbkChar[0]);
  const auto trail = static_cast<unsigned char>(gbkChar[1]);
  if (lead > 0xFE || trail < 0x40 || trail > 0xFE) return {};
  const std::uint16_t syllable = tables::kPinyin[tables::TwoByteIndex(lead, trail)];
  if (syllable == 0) return {};
  return tables::kPinyinSyllables[syllable - 1];
}

}  // namespace corvanel::platform
