#include "run/undo.h"

#include "filelist/row_text.h"
#include "media/id3v1.h"
#include "media/id3v2.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

#include <chrono>
#include <thread>

namespace corvanel {

using platform::Gbk;

namespace {

// The record's row when it still shows the file under `name` in the record's folder.
bool rowShows(Workspace& ws, const UndoRecord& r, const std::string& name) {
  return ws.list.Text(r.row, kColFolder) == r.directory && ws.list.Text(r.row, kColName) == name &&
         r.row < ws.list.RowCount();
}

// The file at `path` is the one the run changed.
bool sameFile(const UndoRecord& r, const std::string& path) {
  const auto id = platform::ReadIdentity(path);
  return id.valid && (!r.identity.valid || id == r.identity);
}

}  // namespace

UndoResult UndoLastRun(Workspace& ws, int tagVersion) {
  UndoResult result;
  Notifier& n = ws.notifier;
  if (ws.undoLog.empty()) {
    n.TrayBalloon(Gbk("操作错误"),
                  Gbk("当前不可撤销。撤销是只有在正式更名之后未做任何其他更改时(如刷新)才有效的。"),
                  BalloonIcon::Warning);
    return result;
  }
  result.done = true;
  const std::uint32_t start = platform::TickCount();
  ws.control.SetState(RunState::Running);
  int index = 0;
  for (const UndoRecord& r : ws.undoLog) {
    ++index;
    ws.control.SetCurrentRow(index);
    if (ws.control.State() == RunState::Stopped) break;
    if (ws.control.State() == RunState::Paused) {
      n.TrayBalloon(Gbk("已暂停"), Gbk("您已暂停了撤销操作。\r\n您现在可以做的就是继续或者停止。"),
                    BalloonIcon::Information);
      while (ws.control.State() == RunState::Paused)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ws.control.State() == RunState::Stopped) break;

    const std::string path = r.directory + r.oldName;
    bool ok = false;
    bool skipped = false;
    switch (r.GetKind()) {
      case UndoRecord::Kind::Rename: {
        // Only the file the run renamed, still under the name the run gave it.
        const std::string current = r.directory + r.newName;
        if (r.newName.empty() || !rowShows(ws, r, r.newName) || !sameFile(r, current)) {
          skipped = true;
          break;
        }
        ok = platform::RenameNoReplace(current, path) == platform::RenameError::None;
        if (ok) ws.list.SetText(r.row, kColName, r.oldName);
        break;
      }
      case UndoRecord::Kind::Attributes:
        if (!sameFile(r, path)) {
          skipped = true;
          break;
        }
        ok = platform::SetAttributes(path, r.oldAttributes);
        if (ok && rowShows(ws, r, r.oldName))
          ws.list.SetText(r.row, kColAttributes, AttributeText(r.oldAttributes));
        break;
      case UndoRecord::Kind::Times:
        if (!sameFile(r, path)) {
          skipped = true;
          break;
        }
        ok = platform::SetFileTimes(path, r.oldTimes);
        if (ok && rowShows(ws, r, r.oldName))
          for (int k = 0; k < 3; ++k)
            ws.list.SetText(r.row, kColCreated + k, TimeText(r.oldTimes[static_cast<std::size_t>(k)], " "));
        break;
      case UndoRecord::Kind::Tags:
        if (!sameFile(r, path)) {
          skipped = true;
          break;
        }
        ok = !r.oldTags.empty() && (tagVersion == 1 ? WriteId3v1(path, r.oldTags.front().id3v1)
                                                    : WriteId3v2(path, r.oldTags.front().id3v2));
        break;
    }
    if (skipped) ++result.skipped;
    else if (!ok) ++result.failed;
    if (skipped || !ok) result.failures.push_back(r.oldName);
  }
  AutoSizeColumns(ws.list);
  const double elapsed = static_cast<double>(platform::TickCount() - start);
  const int rows = ws.list.RowCount();
  std::string summary = Gbk("撤销完毕\r\n");
  summary += std::to_string(ws.run.processedCount);
  summary += Gbk(" 个文件参与执行\r\n总耗时 ");
  summary += DurationText(elapsed);
  summary += Gbk("\r\n平均单文件耗时 ");
  summary += DurationText(rows > 0 ? elapsed / rows : 0.0);
  n.SetStatusText(summary);
  n.TrayBalloon(Gbk("任务已经完成"), summary, BalloonIcon::Information);
  ws.undoLog.clear();
  ws.control.SetState(RunState::Stopped);
  result.summary = summary;
  return result;
}

}  // namespace corvanel
