// The order in which a folder lists its entries, the same on every file system: each
// UTF-16 code unit of a name upper-cased by the simple case mapping, the units compared
// as unsigned 16-bit numbers; names equal that way go by their raw bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace corvanel::platform {

// Appends the order key of a UTF-8 name to `key`: each unit as two bytes, high byte
// first, so that keys compare as byte strings (memcmp). Bytes that are not UTF-8 count as
// U+FFFD.
void AppendNameOrderKey(std::string_view utf8Name, std::string& key);

// Negative, zero or positive as `a` comes before, together with or after `b` (UTF-8).
int CompareNameOrder(std::string_view a, std::string_view b);

// The simple upper case of every UTF-16 code unit, one unit for one unit, from the
// platform's case mapping; surrogate halves, and units whose upper case is not one unit,
// map to themselves. Filled per platform, read by the name order.
using UpperCaseTable = std::array<char16_t, 0x10000>;
void FillUpperCaseTable(UpperCaseTable& table);

}  // namespace corvanel::platform
