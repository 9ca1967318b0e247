// The find window's wildcard pattern: "?" stands for one character, "*" for any run of
// characters. Positions count characters, not bytes: a two-byte GBK character and a
// GB18030 four-byte sequence are one character each.
#pragma once

#include <string_view>

namespace corvanel {

// Whether `text` matches `pattern`; without `caseSensitive`, ASCII letters match in either
// case (the tail after a "*" is compared exactly).
bool WildcardMatch(std::string_view pattern, std::string_view text, bool caseSensitive);

}  // namespace corvanel
