#include "platform/text_services.h"

#include "platform/text_codec.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace corvanel::platform {
namespace {

// Only the ASCII range 0x21..0x7E and its full-width forms U+FF01..U+FF5E take part.
std::string convertWidth(std::string_view gbk, bool toHalf) {
  auto utf8 = GbkToUtf8(gbk);
  if (!utf8) return std::string(gbk);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(*utf8);
  icu::UnicodeString out;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    if (toHalf && c >= 0xFF01 && c <= 0xFF5E) out.append(static_cast<UChar32>(c - 0xFF01 + 0x21));
    else if (!toHalf && c >= 0x21 && c <= 0x7E) out.append(static_cast<UChar32>(c - 0x21 + 0xFF01));
    else out.append(c);
    i += U16_LENGTH(c);
  }
  std::string result;
  out.toUTF8String(result);
  auto back = Utf8ToGbk(result);
  return back ? *back : std::string(gbk);
}

}  // namespace

std::string ToHalfWidth(std::string_view gbk) { return convertWidth(gbk, true); }
std::string ToFullWidth(std::string_view gbk) { return convertWidth(gbk, false); }

}  // namespace corvanel::platform
