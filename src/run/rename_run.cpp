#include "run/rename_run.h"

#include "engine/names.h"
#include "filelist/row_text.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "run/changes.h"
#include "run/journal.h"
#include "run/panel_registry.h"

namespace corvanel {

using platform::Gbk;

void LoadRow(Workspace& ws, int row, Entry& entry) {
  entry.row = row;
  LoadedIdentity loaded;
  ws.list.FolderAndName(row, entry.directory, entry.oldName, loaded);
  if (ws.identityFromLoad && loaded.inode != 0) {
    entry.identity = platform::FileIdentity{loaded.device, loaded.inode, true};
    entry.isFolder = loaded.isFolder;
  } else {
    const auto kind = platform::ReadEntryKind(entry.Path());
    entry.identity = kind.identity;
    entry.isFolder = kind.readable && kind.isFolder;
  }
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

namespace {

std::string newNameOf(const Entry& entry) {
  std::string newName = entry.newMain;
  if (!entry.newExt.empty()) {
    newName += '.';
    newName += entry.newExt;
  } else if (keepsFinalDot(entry)) {
    newName = entry.oldName;
  }
  return newName;
}

// A rename to the same name, or to no main name, is not made and not counted.
bool changesNothing(const Entry& entry, const Action& action, const std::string& newName) {
  return action.kind == ChangeKind::Rename && (newName == entry.oldName || entry.newMain.empty());
}

constexpr std::uint32_t kNoRecord = UINT32_MAX;

bool applyToFile(Workspace& ws, const Entry& entry, const Action& action, JournalWriter* journal,
                 std::uint32_t journalIndex) {
  static const std::string kWordRename = Gbk("更名");
  static const std::string kWordPreview = Gbk("预览");
  static const std::string kRenaming = Gbk("正在更名中...");
  static const std::string kPreviewing = Gbk("正在预览中...");
  RenameRun& run = ws.run;
  const bool rename = run.mode == RunMode::Rename;
  if (!CheckPauseOrStop(ws.control, ws.notifier, rename ? kWordRename : kWordPreview)) return false;

  const std::string newName = newNameOf(entry);
  if (rename && changesNothing(entry, action, newName)) return true;

  bool succeeded = false;
  bool partial = false;
  bool journalWritten = true;
  if (rename) {
    UndoRecord record;
    record.row = ws.control.CurrentRow() - 1;
    const ChangeResult change = PerformChange(entry, action, newName, record);
    succeeded = change.ok();
    partial = change.partial;
    if (journal && journalIndex != kNoRecord) {
      if (!change.ok() && !change.partial) {
        journal->MarkFailed(journalIndex);
      } else if (record.identity != entry.identity) {
        // A rewritten file (a tag write) has a new identity: the journal holds it before
        // anything else is changed, or undo could not find the file after a crash.
        journal->MarkIdentity(journalIndex, record.identity);
        journalWritten = journal->Flush().ok();
      }
    }
    // A change applied in part stays recorded, so that undo can put back what was done.
    if (succeeded || change.partial) ws.undoLog.push_back(std::move(record));
    if (!succeeded) {
      ++run.failureCount;
      run.failureList += "\r\n";
      run.failureList += entry.oldName;
      run.failureReasons.push_back(change.status.reason());
    }
  }
  if (succeeded || !rename) ShowChange(ws.list, ws.control.CurrentRow() - 1, action, newName, rename);
  else if (partial) ShowOnDisk(ws.list, ws.control.CurrentRow() - 1, entry, action);

  thread_local std::string status;  // kept from entry to entry
  status.assign(rename ? kRenaming : kPreviewing);
  status += entry.oldName;
  status += " >>> ";
  status += newName;
  ws.notifier.SetStatusText(status);
  ++run.processedCount;
  if (ws.onProcessed) ws.onProcessed(entry.oldName, newName, succeeded || !rename);
  return journalWritten;  // a journal that cannot be written stops the run
}

}  // namespace

bool ApplyToFile(Workspace& ws, const Entry& entry, const Action& action) {
  return applyToFile(ws, entry, action, nullptr, kNoRecord);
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

RunResult ExecuteRun(Workspace& ws, RunMode mode, int page, const PanelSettings* settings,
                     JournalWriter* journal) {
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
  if (mode == RunMode::Rename) ws.undoLog.reserve(static_cast<std::size_t>(ws.list.RowCount()));
  run.processedCount = 0;
  run.failureCount = 0;
  run.failureList.clear();
  run.failureReasons.clear();
  run.accepted = false;
  run.startTick = ws.tickCount();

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
      // With a journal, the entries are computed a batch ahead: the batch's records reach
      // the journal (one write, one fsync) before any of its changes is made.
      const bool journaled = journal && mode == RunMode::Rename;
      const std::size_t batchSize = journaled ? 512 : 1;
      struct Pending {
        Entry entry;
        Action action;
        std::uint32_t record = kNoRecord;
      };
      std::vector<Pending> batch(batchSize);  // reused, so that the texts keep their storage
      std::size_t pending = 0;
      auto applyBatch = [&]() -> bool {
        if (journaled) {
          for (std::size_t k = 0; k < pending; ++k) {
            Pending& p = batch[k];
            const std::string newName = newNameOf(p.entry);
            p.record = changesNothing(p.entry, p.action, newName) ? kNoRecord : journal->Add(p.entry, p.action, newName);
          }
          if (!journal->Flush()) {
            pending = 0;
            return false;  // no change is made that the journal does not hold
          }
        }
        for (std::size_t k = 0; k < pending; ++k) {
          const Pending& p = batch[k];
          ws.control.SetCurrentRow(p.entry.row + 1);
          if (!applyToFile(ws, p.entry, p.action, journaled ? journal : nullptr, p.record)) {
            pending = 0;
            return false;
          }
        }
        pending = 0;
        return true;
      };
      bool going = true;
      for (int i = 1; i <= rows && going; ++i) {
        ws.control.SetCurrentRow(i);
        if (!ws.list.Ticked(i - 1)) continue;
        Pending& p = batch[pending];
        LoadRow(ws, i - 1, p.entry);
        p.action = Action{};
        const Step step = start.routine->Compute(p.entry, p.action);
        if (step == Step::Stop) break;
        if (step == Step::Skip) continue;
        if (++pending == batchSize) going = applyBatch();
      }
      if (going && pending > 0) applyBatch();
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
  run.elapsed = ws.tickCount() - run.startTick;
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
