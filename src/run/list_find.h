// Finding a row of the list by text, from the row after the last one found: the find
// window's search, one match per call.
#pragma once

#include "engine/notifier.h"
#include "filelist/file_list.h"

#include <atomic>
#include <string>

namespace corvanel {

// The find window's controls, read when a search starts.
struct FindSettings {
  std::string text;          // GBK, 编辑框查找字符串
  int column = 0;            // 组合框查找列 (0..8; anything else searches column 0)
  bool allColumns = false;   // 选择框查找全部列: the nine texts joined without separators
  bool wildcard = false;     // 选择框应用通配符
  bool caseSensitive = false;  // 选择框区分大小写
};

// Searches rows position+1 ... for the next match and announces the result with a balloon.
// `position` is the 1-based number of the row last found (0: from the top); it becomes the
// found row's number, or 0 when nothing more matches. Returns the 0-based row found, or -1.
int FindNext(const FileList& list, Notifier& notifier, const FindSettings& settings,
             std::atomic<int>& position);

}  // namespace corvanel
