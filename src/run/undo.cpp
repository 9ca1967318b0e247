/*
 * Replays the workspace's undo log in order through the apply step, putting each record back, then
 * shows a timed summary and empties the log. Each record becomes the current row before the
 * pause/stop check, so a stop ends the replay early. With `marks`, each record's outcome is noted
 * and flushed every kLoggedBatch records and once more at the end.
 */
#include "run/undo.h"

#include "filelist/row_text.h"
#include "platform/clock.h"
#include "run/apply.h"
#include "run/rename_run.h"
#include "platform/text_codec.h"

namespace corvanel {

using platform::Gbk;

UndoResult UndoLastRun(Workspace& ws, int tagVersion, bool resumed, UndoMarks* marks) {
  UndoResult result;
  Notifier& n = ws.notifier;
  // An empty log only shows the warning balloon; done stays false and RunState is left as it was.
  if (ws.undoLog.empty()) {
    n.TrayBalloon(Gbk("操作错误"),
                  Gbk("当前不可撤销。撤销是只有在正式更名之后未做任何其他更改时(如刷新)才有效的。"),
                  BalloonIcon::Warning);
    return result;
  }
  result.done = true;
  static const std::string kUndoing = Gbk("撤销");
  const std::uint32_t start = ws.tickCount();
  ws.control.SetState(RunState::Running);
  auto flushMarks = [&] {
    if (!marks) return;
    // Only the first failed flush is kept, since result.marked is replaced only while it is still
    // ok; a failed flush never stops the undo.
    if (platform::Status written = marks->Flush(); !written && result.marked) result.marked = written;
  };
  int index = 0;
  for (const UndoRecord& r : ws.undoLog) {
    ++index;
    ws.control.SetCurrentRow(index);
    if (!CheckPauseOrStop(ws.control, n, kUndoing)) break;

    const ChangeResult change = ApplyOne(ws, PlannedRevert{r, tagVersion, resumed});
    if (marks) {
      // index is 1-based for the current row; position is the record's 0-based place in the log.
      const auto position = static_cast<std::size_t>(index - 1);
      // A change that was never made counts as undone in the marks, but below it goes to notMade
      // rather than to the failures.
      if (change.ok() || change.notMade) marks->Undone(position);
      else marks->Failed(position, change.status.reason());
      // Flushes after each full batch: with kLoggedBatch 512, at positions 511, 1023 and so on;
      // the remainder is flushed at the end.
      if (position % kLoggedBatch == kLoggedBatch - 1) flushMarks();
    }
    if (change.notMade) {
      result.notMade.push_back(r.row);
      continue;
    }
    if (change.skipped) ++result.skipped;
    else if (!change.ok()) ++result.failed;
    // Skipped records are also not ok, so failures and failureReasons hold both skipped and failed
    // records.
    if (!change.ok()) {
      result.failures.push_back(r.oldName);
      result.failureReasons.push_back(change.status.reason());
    }
  }
  flushMarks();
  AutoSizeColumns(ws.list);
  const double elapsed = static_cast<double>(ws.tickCount() - start);
  const int rows = ws.list.RowCount();
  // The count shown is the last run's processedCount, not the number of records replayed here.
  const std::string summary = TimedSummary(Gbk("撤销完毕\r\n"), ws.run.processedCount,
                                           Gbk(" 个文件参与执行\r\n总耗时 "), elapsed,
                                           Gbk("\r\n平均单文件耗时 "), rows);
  n.SetStatusText(summary);
  n.TrayBalloon(Gbk("任务已经完成"), summary, BalloonIcon::Information);
  // The log is emptied even when a stop ended the loop early.
  ws.undoLog.clear();
  ws.control.SetState(RunState::Stopped);
  result.summary = summary;
  return result;
}

}  // namespace corvanel
