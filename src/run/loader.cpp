#include "run/loader.h"

#include "engine/names.h"
#include "filelist/row_text.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace corvanel {

using platform::Gbk;

namespace {

std::string withSlash(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + '/';
}

}  // namespace

bool CollectFolder(Workspace& ws, const std::string& folder, std::vector<std::string>& out,
                   bool recurse, bool ignoreFolders, bool ignoreFiles,
                   std::vector<std::string>* unconvertible) {
  // The files and the sub-folders come from one enumeration of the folder.
  static const std::string kCounting = Gbk("计算");
  const std::string prefix = withSlash(folder);
  std::vector<std::string> subfolders;
  std::vector<std::string> raw;
  const bool needFolders = !ignoreFolders || recurse;
  const bool completed = platform::EnumerateFolder(
      prefix,
      [&](const platform::FolderEntry& e) {
        if (!CheckPauseOrStop(ws.control, ws.notifier, kCounting)) return false;
        if (e.isFolder) {
          if (needFolders) subfolders.push_back(prefix + e.name);
        } else if (!ignoreFiles) {
          out.push_back(prefix + e.name);
        }
        return true;
      },
      unconvertible ? &raw : nullptr);
  if (unconvertible) {
    const std::string nativeFolder = platform::GbkToUtf8Lossy(prefix);
    for (auto& name : raw) unconvertible->push_back(nativeFolder + name);
  }
  if (!completed) return false;
  if (!ignoreFolders) out.insert(out.end(), subfolders.begin(), subfolders.end());
  if (recurse)
    for (const auto& sub : subfolders)
      if (!CollectFolder(ws, sub, out, recurse, ignoreFolders, ignoreFiles, unconvertible))
        return false;
  return true;
}

void LoadPaths(Workspace& ws, const std::vector<std::string>& paths, bool fromDrop,
               const FilterSettings& filter) {
  static const std::string kQuestion = Gbk(
      "您之前已经执行过一次批量更名，撤销记录已存在，如果您现在刷新的话，就会删除撤销记录，那么撤销就无法操作啦！确定要刷新吗？");
  static const std::string kReading = Gbk("读入");
  Notifier& n = ws.notifier;
  const std::uint32_t start = platform::TickCount();
  if (!ws.undoLog.empty() && n.ShowMessageBox(kQuestion, kMbOkCancelQuestion, {}) != kIdOk) {
    n.SetBusyPicture(BusyPicture::Refresh, false);
    ws.control.SetState(RunState::Stopped);
    return;
  }
  const int count = static_cast<int>(paths.size());
  if (count > 0) {
    ws.undoLog.clear();
    ws.control.SetCurrentRow(0);
    n.ShowProgress(count);
    n.SetRefreshTimer(true);
  }
  if ((!fromDrop || ws.list.RowCount() == 0) && ws.clearBeforeRead) {
    ws.list.Clear();
    ws.list.ResetIcons();
  }
  ws.control.SetState(RunState::Running);
  ws.list.Reserve(count);
  IconCache iconCache;
  FilterFacts facts;
  std::string directory, name;
  for (int i = 1; i <= count; ++i) {
    ws.control.SetCurrentRow(i);
    if (!CheckPauseOrStop(ws.control, n, kReading)) break;
    const std::string& path = paths[static_cast<std::size_t>(i - 1)];
    const platform::PathFacts pf = platform::ReadPathFacts(path);
    name.clear();
    SplitRowPath(path, directory, name);
    facts.main.clear();
    facts.ext.clear();
    SplitFileName(name, facts.main, facts.ext);
    const bool isFolder = (pf.attributes & platform::kAttrDirectory) != 0;
    if (filter.enabled && !fromDrop) {
      facts.attributes = pf.attributes;
      facts.size = pf.size;
      facts.times = pf.times;
      if (!PassesInputFilter(filter, facts)) continue;
    }
    AppendFileRow(ws.list, path, pf.attributes, pf.size, pf.times, facts.ext, isFolder, iconCache);
  }
  n.SetProgressToMaximum();
  n.ReleasePause(BusyPicture::Refresh);
  n.SetBusyPicture(BusyPicture::Refresh, false);
  ws.control.SetState(RunState::Stopped);
  n.SetRefreshTimer(false);
  ws.run.mode = RunMode::Rename;

  const double elapsed = static_cast<double>(platform::TickCount() - start);
  const int rows = ws.list.RowCount();
  const std::string summary = TimedSummary(Gbk("载入完毕\r\n\r\n共载入 "), rows, Gbk(" 个文件\r\n总消耗 "),
                                           elapsed, Gbk("\r\n平均每条 "), rows);
  n.SetStatusText(summary);
  n.TrayBalloon(Gbk("任务已经完成"), summary, BalloonIcon::Information);
  n.HideProgress();
  TickRows(ws.list, TickMode::All);
  AutoSizeColumns(ws.list);
}

void ReadTreeFolder(Workspace& ws, std::string path, const FilterSettings& filter) {
  if (path.find("::{") != std::string::npos) return;
  if (path.empty() || path.back() != '/') path += '/';
  ws.notifier.TrayBalloon(
      Gbk("正在计算"),
      Gbk("由于您选择了读取子目录，因此程序正在计算子目录的具体下级数据...\r\n如果您选择的是一个包含有很多层级子目录的顶级目录，那么计算过程可能需要一段时间，请稍等..."),
      BalloonIcon::Information);
  ws.control.SetState(RunState::Running);
  ws.notifier.SetBusyPicture(BusyPicture::Refresh, true);
  std::vector<std::string> paths;
  std::vector<std::string> unconvertible;
  if (filter.applyToTree)
    CollectFolder(ws, path, paths, filter.recurse, filter.ignoreFolders, filter.ignoreFiles, &unconvertible);
  else
    CollectFolder(ws, path, paths, false, false, false, &unconvertible);
  ws.notifier.TrayBalloon(Gbk("开始读入"), Gbk("开始向列表框读入数据..."), BalloonIcon::Information);
  LoadPaths(ws, paths, false, filter);
  if (!unconvertible.empty()) ws.notifier.ReportUnconvertibleNames(unconvertible);
}

void AcceptDroppedPath(Workspace& ws, PendingDrop& pending, const FilterSettings& filter,
                       const std::string& folder, const std::string& name, int, int count) {
  ++pending.received;
  const std::string path = folder + name;
  const std::uint32_t attributes = platform::ReadAttributes(path);
  const bool isFolder = attributes != platform::kAttrInvalid && (attributes & platform::kAttrDirectory);
  if (!(filter.ignoreTopFolder && isFolder)) pending.paths.push_back(path);
  if (filter.recurse && isFolder) {
    ws.control.SetState(RunState::Running);
    std::vector<std::string> collected;
    std::vector<std::string> unconvertible;
    CollectFolder(ws, path, collected, true, filter.ignoreFolders, filter.ignoreFiles, &unconvertible);
    pending.paths.insert(pending.paths.end(), collected.begin(), collected.end());
    ws.control.SetState(RunState::Stopped);
    if (!unconvertible.empty()) ws.notifier.ReportUnconvertibleNames(unconvertible);
  }
  if (pending.received >= count) {
    if (ws.clearBeforeDrop) {
      ws.list.Clear();
    }
    LoadPaths(ws, pending.paths, true, filter);
    pending.received = 0;
    pending.paths.clear();
  }
}

}  // namespace corvanel
