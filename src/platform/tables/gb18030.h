// One character at a time between GB18030 bytes (the program's GBK text, with four-byte
// sequences for names outside GBK) and code points, through the compiled-in tables.
// Strict both ways: only characters that convert back to the same bytes are accepted.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvanel::platform::gb18030 {

// The character that starts at `pos`, advancing `pos` past it; no value (and `pos`
// unchanged) when the bytes there are not a character.
std::optional<char32_t> DecodeNext(std::string_view text, std::size_t& pos);

// Appends the bytes of `c`; false when it has none (surrogates, beyond U+10FFFF).
bool AppendEncoded(char32_t c, std::string& out);

}  // namespace corvanel::platform::gb18030
