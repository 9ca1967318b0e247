/*
 * Maps ASCII 0x21..0x7E to the full-width forms U+FF01..U+FF5E, and back, by decoding each GB18030
 * character, shifting it by a fixed offset and encoding it again.
 */
#include "platform/text_services.h"

#include "platform/tables/gb18030.h"

namespace corvanel::platform {
namespace {

// Only the ASCII range 0x21..0x7E and its full-width forms U+FF01..U+FF5E take part.
std::string convertWidth(std::string_view gbk, bool toHalf) {
  std::string out;
  // Only a hint: room for every byte to double.
  out.reserve(gbk.size() * 2);
  for (std::size_t i = 0; i < gbk.size();) {
    auto c = gb18030::DecodeNext(gbk, i);
    // An undecodable character, or one that does not encode, returns the whole input unchanged,
    // never a partial result.
    if (!c) return std::string(gbk);
    // Example: U+FF01 - 0xFF01 + 0x21 = 0x21, '!'. The space 0x20 lies outside both ranges and is
    // left alone.
    if (toHalf && *c >= 0xFF01 && *c <= 0xFF5E) *c = *c - 0xFF01 + 0x21;
    else if (!toHalf && *c >= 0x21 && *c <= 0x7E) *c = *c - 0x21 + 0xFF01;
    if (!gb18030::AppendEncoded(*c, out)) return std::string(gbk);
  }
  return out;
}

}  // namespace

std::string ToHalfWidth(std::string_view gbk) { return convertWidth(gbk, true); }
std::string ToFullWidth(std::string_view gbk) { return convertWidth(gbk, false); }

}  // namespace corvanel::platform
