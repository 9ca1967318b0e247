/*
 * Sorts the file list's rows by one column. ReadSortInput takes the column's texts and any byte
 * counts from the list. SortOrder turns them into keys that fit the column and stable-sorts row
 * indices by those keys. SortRows hands the resulting permutation back to the list's Reorder. In
 * the size and time columns, rows whose value cannot be read fall back to their collated text and
 * sort after every readable row.
 */
#include "filelist/row_order.h"

#include "engine/gbk_text.h"
#include "platform/collation.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace corvanel {
namespace {

// The seven numbers of a time text (year ... milliseconds), which are its last seven
// numbers whatever stands before them (the weekday).
bool parseTimeText(const std::string& text, std::array<std::int64_t, 7>& values) {
  // Every run of ASCII digits becomes one number. A multi-byte GBK character is skipped whole, so
  // its trailing bytes are never read as digits. A text holding nine numbers keeps its third
  // through ninth.
  std::vector<std::int64_t> numbers;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = GbkCharLength(text, i);
    // A '-' counts as a sign only when a digit follows it.
    const bool minus = text[i] == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
    if (length != 1 || (!minus && (text[i] < '0' || text[i] > '9'))) {
      i += length;
      continue;
    }
    std::size_t j = minus ? i + 1 : i;
    std::int64_t value = 0;
    // Accumulation stops once the value reaches 2^40, and the next loop skips the remaining
    // digits, so an overlong run gives a capped number.
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && value < (std::int64_t{1} << 40))
      value = value * 10 + (text[j++] - '0');
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    numbers.push_back(minus ? -value : value);
    i = j;
  }
  // Fewer than seven numbers means the text is not a time, and SortOrder then sorts it by its
  // text.
  if (numbers.size() < 7) return false;
  std::copy(numbers.end() - 7, numbers.end(), values.begin());
  return true;
}

// Bytes from a size text ("12 KB"), for rows that carry no byte count.
std::int64_t parseSizeText(const std::string& text) {
  std::size_t i = 0;
  std::int64_t value = 0;
  bool any = false;
  // Only leading digits count: "12 KB" reads 12, and the unit found anywhere in the rest shifts it
  // to 12288. Text with no unit is taken as bytes, and text not starting with a digit gives -1.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < (std::int64_t{1} << 40)) {
    value = value * 10 + (text[i++] - '0');
    any = true;
  }
  if (!any) return -1;
  const std::string unit = text.substr(i);
  if (unit.find("KB") != std::string::npos) return value << 10;
  if (unit.find("MB") != std::string::npos) return value << 20;
  if (unit.find("GB") != std::string::npos) return value << 30;
  if (unit.find("TB") != std::string::npos) return value << 40;
  return value;
}

// Sorts row indices rather than keys, so the result is the permutation Reorder takes; stable_sort
// keeps rows with equal keys in their current order.
template <class Key>
std::vector<int> stableOrder(const std::vector<Key>& keys) {
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
  });
  return order;
}

}  // namespace

SortInput ReadSortInput(const FileList& list, int column) {
  SortInput input;
  input.column = column;
  list.ReadSortColumn(column, input.texts, input.sizes);
  return input;
}

std::vector<int> SortOrder(const SortInput& input, bool descending) {
  const std::size_t n = input.texts.size();
  std::vector<int> order;
  if (input.column == kColSize) {
    // Rows without a known size sort after those with one, by their text.
    std::vector<std::pair<std::int64_t, std::string>> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
      // A negative byte count, or no count for this row, falls back to the displayed text.
      std::int64_t bytes = i < input.sizes.size() ? input.sizes[i] : -1;
      if (bytes < 0) bytes = parseSizeText(input.texts[i]);
      // INT64_MAX puts unreadable rows after every real size, and among themselves they order by
      // collation key. Rows with a size keep the string empty, so equal sizes tie and keep their
      // order.
      if (bytes < 0) keys[i] = {INT64_MAX, platform::CollationKey(input.texts[i])};
      else keys[i].first = bytes;
    }
    order = stableOrder(keys);
  } else if (input.column == kColCreated || input.column == kColAccessed || input.column == kColModified) {
    // Texts that are no time sort after the times, by their text.
    struct TimeKey {
      bool notATime = false;
      std::array<std::int64_t, 7> values{};
      std::string text;
      bool operator<(const TimeKey& o) const {
        // Parsed times come first, compared field by field from year down to milliseconds.
        if (notATime != o.notATime) return !notATime;
        if (values != o.values) return values < o.values;
        return text < o.text;
      }
    };
    std::vector<TimeKey> keys(n);
    for (std::size_t i = 0; i < n; ++i)
      if (!parseTimeText(input.texts[i], keys[i].values)) {
        keys[i].notATime = true;
        keys[i].text = platform::CollationKey(input.texts[i]);
      }
    order = stableOrder(keys);
  } else {
    std::vector<std::string> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = platform::CollationKey(input.texts[i]);
    order = stableOrder(keys);
  }
  // Reversing the whole order also reverses tied rows and puts unreadable rows first.
  if (descending) std::reverse(order.begin(), order.end());
  return order;
}

bool SortRows(FileList& list, int column, bool descending) {
  if (column < 0 || column >= kColumnCount) return false;
  const SortInput input = ReadSortInput(list, column);
  if (input.texts.empty()) return false;
  return list.Reorder(SortOrder(input, descending));
}

int SortColumnFromName(const std::string& gbkName) {
  static const char* const kTitles[kColumnCount] = {"文件名称", "文件预览", "文件大小", "文件类型", "文件属性",
                                                     "创建时间", "访问时间", "修改日期", "所属目录"};
  // A single digit 0 to 8 is taken as the index itself; titles are compared after conversion to
  // GBK, since the argument is GBK.
  if (gbkName.size() == 1 && gbkName[0] >= '0' && gbkName[0] <= '8') return gbkName[0] - '0';
  for (int k = 0; k < kColumnCount; ++k)
    if (gbkName == platform::Gbk(kTitles[k])) return k;
  if (gbkName == platform::Gbk("修改时间")) return kColModified;
  return -1;
}

}  // namespace corvanel
