// Chinese text services on GBK text: width forms, capital numerals, simplified and
// traditional characters, pinyin. Implemented with ICU.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvanel::platform {

// Full-width forms of the ASCII characters 0x21..0x7E become those characters; everything
// else stays. ToFullWidth is the reverse. Text that is not valid GBK is returned unchanged.
std::string ToHalfWidth(std::string_view gbk);
std::string ToFullWidth(std::string_view gbk);

}  // namespace corvanel::platform
