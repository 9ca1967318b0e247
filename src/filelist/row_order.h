// The order of the list's rows by one column: sizes by their bytes, the three time columns
// chronologically, every other column by the locale's text order ignoring letter case.
#pragma once

#include "filelist/file_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvanel {

// What sorting by one column compares, read from the list in one pass.
struct SortInput {
  int column = 0;
  std::vector<std::string> texts;
  std::vector<std::int64_t> sizes;
};
SortInput ReadSortInput(const FileList& list, int column);

// The rows ascending by the column, rows that compare equal keeping their order; with
// `descending`, the exact reverse of that. order[i] = the row that goes to place i.
std::vector<int> SortOrder(const SortInput& input, bool descending);

// Sorts the list in place; false, and nothing changes, when the list has no rows or the
// column is no column of the list.
bool SortRows(FileList& list, int column, bool descending);

// The column index named by a title ("修改日期" and "修改时间" both name column 7) or by
// its number 0..8; -1 for anything else. GBK.
int SortColumnFromName(const std::string& gbkName);

}  // namespace corvanel
