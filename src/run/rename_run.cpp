#include "run/rename_run.h"

#include "engine/names.h"
#include "filelist/row_text.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "run/changes.h"
#include "run/panel_registry.h"

namespace corvanel {

using platform::Gbk;

void LoadRow(Workspace& ws, int row, Entry& entry) {
  entry.row = row;
  ws.list.FolderAndName(row, entry.directory, entry.oldName);
  const auto kind = platform::ReadEntryKind(entry.Path());
  entry.identity = kind.identity;
  entry.isFolder = kind.readable && kind.isFolder;
  if (entry.isFolder) {
    entry.newMain = entry.oldName;
    entry.newExt.clear();
  } else if (!SplitFileName(entry.oldName, entry.newMain, entry.newExt)) {
    entry.newMain = entry.oldName;
    entry.newExt.clear();
  }
}

namespace {

// A file name ending with "." splits into its main name and an empty extension. When the
// rule gave back exactly that split, the name is left as it is: joining the parts again
// would drop the dot and rename a file that no rule changed.
bool keepsFinalDot(const Entry& entry) {
  const std::string& old = entry.oldName;
  return !entry.isFolder && entry.newExt.empty() && old.size() == entry.newMain.size() + 1 &&
         old.back() == '.' && old.compare(0, entry.newMain.size(), entry.newMain) == 0;
}

}  // namespace

bool ApplyToFile(Workspace& ws, const Entry& entry, const Action& action) {
  static const std::string kWordRename = Gbk("更名");
  static const std::string kWordPreview = Gbk("预览");
  static const std::string kRenaming = Gbk("正在更名中...");
  static const std::string kPreviewing = Gbk("正在预览中...");
  RenameRun& run = ws.run;
  const bool rename = run.mode == RunMode::Rename;
  if (!CheckPauseOrStop(ws.control, ws.notifier, rename ? kWordRename : kWordPreview)) return false;

  std::string newName = entry.newMain;
  if (!entry.newExt.empty()) {
    newName += '.';
    newName += entry.newExt;
  } else if (keepsFinalDot(entry)) {
    newName = entry.oldName;
  }

  if (rename && action.kind == ChangeKind::Rename &&
      (newName == entry.oldName || entry.newMain.empty()))
    return true;

  bool succeeded = false;
  if (rename) {
    UndoRecord record;
    record.row = ws.control.CurrentRow() - 1;
    const ChangeResult change = PerformChange(entry, action, newName, record);
    succeeded = change.ok;
    if (succeeded) {
      ws.undoLog.push_back(std::move(record));
    } else {
      ++run.failureCount;
      run.failureList += "\r\n";
      run.failureList += entry.oldName;
      run.failureReasons.push_back(change.reason);
    }
  }
  if (succeeded || !rename) ShowChange(ws.list, ws.control.CurrentRow() - 1, action, newName, rename);

  std::string status = rename ? kRenaming : kPreviewing;
  status += entry.oldName;
  status += " >>> ";
  status += newName;
  ws.notifier.SetStatusText(status);
  ++run.processedCount;
  if (ws.onProcessed) ws.onProcessed(entry.oldName, newName, succeeded || !rename);
  return true;
}

bool ApplyToSingleRow(Workspace& ws, int row, const std::function<Step(Entry&, Action&)>& compute) {
  ws.run.mode = RunMode::Rename;
  ws.control.SetState(RunState::Running);
  ws.control.SetCurrentRow(row + 1);
  const int failuresBefore = ws.run.failureCount;
  Entry entry;
  LoadRow(ws, row, entry);
  Action action;
  const Step step = compute(entry, action);
  if (step == Step::Apply) ApplyToFile(ws, entry, action);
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

RunResult ExecuteRun(Workspace& ws, RunMode mode, int page, const PanelSettings* settings) {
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

  RenameRun& run = ws.run;
  run.mode = mode;
  ws.undoLog.clear();
  run.processedCount = 0;
  run.failureCount = 0;
  run.failureList.clear();
  run.failureReasons.clear();
  run.accepted = false;
  run.startTick = platform::TickCount();

  const int rows = ws.list.RowCount();
  ws.control.SetCurrentRow(0);
  n.ShowProgress(rows);
  n.SetRefreshTimer(true);
  n.SetBusyPicture(BusyPicture::Rename, true);
  ws.control.SetState(RunState::Running);

  const auto& table = PanelTable();
  const PanelDef* def = page > 0 && page < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(page)] : nullptr;
  if (def && def->start && settings) {
    PanelContext context{n};
    PanelStart start = def->start(*settings, context);
    if (!start.routine) {
      Refusal refusal = start.refusal.value_or(Refusal{});
      n.TrayBalloon(refusal.title, refusal.text, refusal.icon);
      result.refusal = refusal;
      result.outcome = RunOutcome::Refused;
    } else {
      Entry entry;  // reused, so that its texts keep their storage from row to row
      for (int i = 1; i <= rows; ++i) {
        ws.control.SetCurrentRow(i);
        if (!ws.list.Ticked(i - 1)) continue;
        LoadRow(ws, i - 1, entry);
        Action action;
        const Step step = start.routine->Compute(entry, action);
        if (step == Step::Stop) break;
        if (step == Step::Skip) continue;
        if (!ApplyToFile(ws, entry, action)) break;
      }
      run.accepted = true;
    }
  } else {
    result.outcome = RunOutcome::NotARun;
  }

  n.SetBusyPicture(BusyPicture::Rename, false);
  n.SetRefreshTimer(false);
  n.ReleasePause(BusyPicture::Rename);
  if (!run.accepted) {
    n.HideProgress();
    ws.control.SetState(RunState::Stopped);
    return result;
  }
  run.elapsed = platform::TickCount() - run.startTick;
  const std::string summary = RunSummary(run, ws.list.RowCount());
  n.SetStatusText(summary);
  static const std::string kDone = Gbk("任务已经完成");
  n.TrayBalloon(kDone, summary, BalloonIcon::Information);
  ws.control.SetState(RunState::Stopped);
  n.HideProgress();
  AutoSizeColumns(ws.list);
  result.outcome = RunOutcome::Done;
  return result;
}

}  // namespace corvanel
