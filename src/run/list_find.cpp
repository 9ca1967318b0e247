/*
 * Scans the list's rows for the next one whose chosen column, or all columns joined, matches the
 * search text, by wildcard or by plain substring search, and announces every outcome in a tray
 * balloon. The shared atomic position carries the 1-based number of the last hit between calls, so
 * repeated calls walk forward and start again from the top after a miss.
 */
#include "run/list_find.h"

#include "engine/gbk_text.h"
#include "engine/wildcard.h"
#include "platform/text_codec.h"

namespace corvanel {

using platform::Gbk;

int FindNext(const FileList& list, Notifier& notifier, const FindSettings& s, std::atomic<int>& position) {
  if (s.text.empty()) {
    notifier.TrayBalloon(Gbk("空"), Gbk("查找源字符串不能为空"), BalloonIcon::Warning);
    return -1;
  }
  const int count = list.RowCount();
  if (count == 0) {
    notifier.TrayBalloon(Gbk("空"), Gbk("当前列表框中没有项目"), BalloonIcon::Warning);
    return -1;
  }
  int start = position.load();
  // A stale position, beyond the row count or negative, restarts the scan from the top.
  if (start > count || start < 0) start = 0;
  const int column = s.column >= 0 && s.column < kColumnCount ? s.column : kColName;
  // i is 1-based: with position 3 the scan begins at row index 3, the fourth row, so the last hit
  // is not found again.
  for (int i = start + 1; i <= count; ++i) {
    const FileListRow row = list.Row(i - 1);
    std::string text;
    if (s.allColumns) {
      for (const auto& cell : row.columns) text += cell;
    } else {
      text = row.columns[static_cast<std::size_t>(column)];
    }
    const bool match = s.wildcard ? WildcardMatch(s.text, text, s.caseSensitive)
                                  : GbkFind(text, s.text, 0, !s.caseSensitive) != std::string::npos;
    if (!match) continue;
    position.store(i);
    notifier.TrayBalloon(Gbk("找到"),
                         Gbk("于第 ") + std::to_string(i) + Gbk(" 条找到匹配项目：\r\n") + row.columns[kColName],
                         BalloonIcon::Warning);
    return i - 1;
  }
  notifier.TrayBalloon(Gbk("找不到"), Gbk("已经找不到啦若继续查找或修改查找字符\r\n将从头开始查找。"),
                       BalloonIcon::Warning);
  position.store(0);
  return -1;
}

}  // namespace corvanel
