// The order in which a folder lists its entries, the same on every file system: each
// UTF-16 code unit of a name upper-cased by the simple case mapping, the units compared
// as unsigned 16-bit numbers; names equal that way go by their raw bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvanel::platform {

// Appends the order key of a UTF-8 name to `key`: each unit as two bytes, high byte
// first, so that keys compare as byte strings (memcmp). Bytes that are not UTF-8 count as
// U+FFFD.
void AppendNameOrderKey(std::string_view utf8Name, std::string& key);

// The order keys of names added one by one, in one buffer, and the order of those names.
class NameOrderKeys {
 public:
  // Adds the key of the next name (UTF-8); names are numbered from 0 as they are added.
  void Add(std::string_view utf8Name) {
    AppendNameOrderKey(utf8Name, keys_);
    ends_.push_back(static_cast<std::uint32_t>(keys_.size()));
  }
  void Clear() {
    keys_.clear();
    ends_.clear();
  }
  // The numbers of the added names in name order; names whose keys are equal are ordered
  // by `tieBreak(a, b)` (true when name a comes first), which compares their raw bytes.
  template <class TieBreak>
  std::vector<std::uint32_t> Order(TieBreak tieBreak) const {
    std::vector<std::uint32_t> order(ends_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      const int c = key(a).compare(key(b));
      return c != 0 ? c < 0 : tieBreak(a, b);
    });
    return order;
  }

 private:
  std::string_view key(std::uint32_t i) const {
    const std::uint32_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(keys_).substr(start, ends_[i] - start);
  }
  std::string keys_;
  std::vector<std::uint32_t> ends_;
};

// Negative, zero or positive as `a` comes before, together with or after `b` (UTF-8).
int CompareNameOrder(std::string_view a, std::string_view b);

// The simple upper case of every UTF-16 code unit, one unit for one unit, from the
// platform's case mapping; surrogate halves, and units whose upper case is not one unit,
// map to themselves. Filled per platform, read by the name order.
using UpperCaseTable = std::array<char16_t, 0x10000>;
void FillUpperCaseTable(UpperCaseTable& table);

}  // namespace corvanel::platform
