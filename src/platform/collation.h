// Locale-aware comparison of GBK texts for sorting: the Chinese (zh) collation, ignoring
// letter case.
#pragma once

#include <string>
#include <string_view>

namespace corvanel::platform {

// Negative, zero or positive as `a` sorts before, equal to or after `b`.
int CompareText(std::string_view a, std::string_view b);

// A key whose byte-wise order (std::string comparison) is CompareText's order; for sorting
// many texts, where one key per text is cheaper than a comparison per pair.
std::string CollationKey(std::string_view gbk);

}  // namespace corvanel::platform
