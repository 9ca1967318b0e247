#include "run/rename_run.h"

#include "engine/names.h"
#include "filelist/row_text.h"
#include "platform/clock.h"
#include "platform/text_codec.h"
#include "run/apply.h"
#include "run/panel_registry.h"

#include <span>

namespace corvanel {

using platform::Gbk;

namespace {

// A run's handling of one planned change: a Rename run makes it through the apply step, a
// Preview run shows it; either counts it and reports it. False when the run must stop.
bool processChange(Workspace& ws, const PlannedChange& change, ChangeLog* log, std::uint32_t record) {
  static const std::string kWordRename = Gbk("更名");
  static const std::string kWordPreview = Gbk("预览");
  static const std::string kRenaming = Gbk("正在更名中...");
  static const std::string kPreviewing = Gbk("正在预览中...");
  RenameRun& run = ws.run;
  const bool rename = run.mode == RunMode::Rename;
  ws.control.SetCurrentRow(change.entry.row + 1);
  if (!CheckPauseOrStop(ws.control, ws.notifier, rename ? kWordRename : kWordPreview)) return false;
  if (rename && change.unchanged) return true;

  const Entry& entry = change.entry;
  bool succeeded = true;
  bool logWritten = true;
  if (rename) {
    const Applied applied = ApplyOne(ws, change, ApplyOptions{log, record, true});
    succeeded = applied.change.ok();
    logWritten = applied.logged.ok();
    if (!succeeded) {
      ++run.failureCount;
      run.failureList += "\r\n";
      run.failureList += entry.oldName;
      run.failureReasons.push_back(applied.change.status.reason());
    }
  } else {
    ShowChange(ws.list, entry.row, change.action, change.newName, false);
  }

  thread_local std::string status;  // kept from entry to entry
  status.assign(rename ? kRenaming : kPreviewing);
  status += entry.oldName;
  status += " >>> ";
  status += change.newName;
  ws.notifier.SetStatusText(status);
  ++run.processedCount;
  if (ws.onProcessed) ws.onProcessed(entry.oldName, change.newName, succeeded);
  return logWritten;  // a change log that cannot be written stops the run
}

// Puts the records of a batch's changes into the log and makes them durable: no change
// is made that the log does not hold.
bool logBatch(std::span<PlannedChange> batch, std::vector<std::uint32_t>& records, ChangeLog& log) {
  for (std::size_t k = 0; k < batch.size(); ++k)
    records[k] = batch[k].unchanged ? kNoRecord : log.Add(batch[k]);
  return log.Flush().ok();
}

}  // namespace

bool ApplyToSingleRow(Workspace& ws, int row, const std::function<Step(Entry&, Action&)>& compute) {
  ws.run.mode = RunMode::Rename;
  ws.control.SetState(RunState::Running);
  ws.control.SetCurrentRow(row + 1);
  const int failuresBefore = ws.run.failureCount;
  PlannedChange change;
  LoadRow(ws, row, change.entry);
  const Step step = compute(change.entry, change.action);
  if (step == Step::Apply) {
    FinishPlannedChange(change);
    processChange(ws, change, nullptr, kNoRecord);
  }
  ws.control.SetState(RunState::Stopped);
  return step == Step::Apply && ws.run.failureCount == failuresBefore;
}

std::string RunSummary(const RenameRun& run, int rowCount) {
  static const std::string kRenamed = Gbk("更名完毕\r\n");
  static const std::string kPreviewed = Gbk("预览完毕\r\n");
  static const std::string kFiles = Gbk(" 个文件参与执行\r\n总耗时 ");
  static const std::string kAverage = Gbk("\r\n平均单文件耗时 ");
  static const std::string kFailed = Gbk("其中更名失败 ");
  static const std::string kFailedList = Gbk(" 条\r\n失败列表:\r\n");
  static const std::string kZero = Gbk(
      "\r\n0 个文件产生的原因：因为所有的欲更改为的文件名\r\n和原文件名相同或为空。因此无效的更名不予计数。");
  std::string text = TimedSummary(run.mode == RunMode::Rename ? kRenamed : kPreviewed, run.processedCount,
                                  kFiles, run.elapsed, kAverage, rowCount);
  text += "\r\n";
  if (run.mode == RunMode::Rename && run.failureCount > 0) {
    text += kFailed;
    text += std::to_string(run.failureCount);
    text += kFailedList;
    text += run.failureList;
  }
  if (run.processedCount == 0) text += kZero;
  return text;
}

namespace {

// Refuses a run that cannot start (the popup or balloon is shown); nothing when it can.
std::optional<RunResult> refuseStart(Workspace& ws, int page) {
  RunResult result;
  Notifier& n = ws.notifier;
  if (ws.list.RowCount() == 0) {
    Refusal popup{Gbk("尚未载入文件名"),
                  Gbk("您尚未载入待操作的文件名列表\r\n\r\n>>> 点击载入文件名到列表"),
                  BalloonIcon::None};
    n.InfoPopup(popup.title, popup.text, {}, ws.loadFilesCommand);
    result.outcome = RunOutcome::EmptyList;
    result.refusal = popup;
    return result;
  }
  if (page == kPageFilter) {
    Refusal balloon{Gbk("尚未指定更名类型"), Gbk("您尚未选定控制面板里的焦点更名板块"),
                    BalloonIcon::Information};
    n.TrayBalloon(balloon.title, balloon.text, balloon.icon);
    result.outcome = RunOutcome::NoPanel;
    result.refusal = balloon;
    return result;
  }
  return std::nullopt;
}

void beginRun(Workspace& ws, RunMode mode) {
  RenameRun& run = ws.run;
  run.mode = mode;
  ws.undoLog.clear();
  if (mode == RunMode::Rename) ws.undoLog.reserve(static_cast<std::size_t>(ws.list.RowCount()));
  run.processedCount = 0;
  run.failureCount = 0;
  run.failureList.clear();
  run.failureReasons.clear();
  run.accepted = false;
  run.startTick = ws.tickCount();
  ws.control.SetCurrentRow(0);
  ws.notifier.ShowProgress(ws.list.RowCount());
  ws.notifier.SetRefreshTimer(true);
  ws.notifier.SetBusyPicture(BusyPicture::Rename, true);
  ws.control.SetState(RunState::Running);
}

// Shows the summary of an accepted run, or only ends one that was not.
void endRun(Workspace& ws) {
  Notifier& n = ws.notifier;
  RenameRun& run = ws.run;
  n.SetBusyPicture(BusyPicture::Rename, false);
  n.SetRefreshTimer(false);
  n.ReleasePause(BusyPicture::Rename);
  if (!run.accepted) {
    n.HideProgress();
    ws.control.SetState(RunState::Stopped);
    return;
  }
  run.elapsed = ws.tickCount() - run.startTick;
  const std::string summary = RunSummary(run, ws.list.RowCount());
  n.SetStatusText(summary);
  static const std::string kDone = Gbk("任务已经完成");
  n.TrayBalloon(kDone, summary, BalloonIcon::Information);
  ws.control.SetState(RunState::Stopped);
  n.HideProgress();
  AutoSizeColumns(ws.list);
}

}  // namespace

RunResult ExecuteRun(Workspace& ws, RunMode mode, int page, const PanelSettings* settings, ChangeLog* log) {
  if (auto refused = refuseStart(ws, page)) return *refused;
  RunResult result;
  beginRun(ws, mode);
  const auto& table = PanelTable();
  const PanelDef* def = page > 0 && page < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(page)] : nullptr;
  if (!def || !def->start || !settings) {
    result.outcome = RunOutcome::NotARun;
  } else if (Planner planner(ws, *def, *settings); planner.refusal()) {
    const Refusal& refusal = *planner.refusal();
    ws.notifier.TrayBalloon(refusal.title, refusal.text, refusal.icon);
    result.refusal = refusal;
    result.outcome = RunOutcome::Refused;
  } else {
    // With a change log, a batch is planned ahead and its records reach the log (one
    // write, one sync) before any of its changes is made; without, each row is made as it
    // is planned.
    if (mode != RunMode::Rename) log = nullptr;
    std::vector<PlannedChange> batch(log ? kLoggedBatch : 1);  // reused: the texts keep their storage
    std::vector<std::uint32_t> records(batch.size(), kNoRecord);
    bool going = true;
    while (going) {
      const std::size_t count = planner.Next(batch);
      if (count == 0) break;
      const std::span<PlannedChange> planned(batch.data(), count);
      if (log && !logBatch(planned, records, *log)) break;
      for (std::size_t k = 0; k < count && going; ++k) going = processChange(ws, planned[k], log, records[k]);
    }
    ws.run.accepted = true;
  }
  endRun(ws);
  if (ws.run.accepted) result.outcome = RunOutcome::Done;
  return result;
}

}  // namespace corvanel
