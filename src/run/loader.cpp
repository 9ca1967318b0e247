/*
 * Gathers paths either by enumerating a folder, recursively when asked, or from paths dropped one
 * at a time, and feeds them through one load loop that fills the list. The tree read keeps entries
 * in a compact Collected store (folder strings shared, names in one buffer, facts taken during
 * enumeration), while path loads read each path's facts on demand. Both routes end in loadEntries,
 * which asks before discarding an undo log, clears the list when configured, applies the input
 * filter, appends rows and reports timing. Names that cannot be converted are gathered and
 * reported separately.
 */
#include "run/loader.h"

#include "engine/names.h"
#include "filelist/row_text.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace corvanel {

using platform::Gbk;

namespace {

// Adds a slash only when one is missing, so prefix + name always forms a path; an empty folder
// becomes "/".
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
  // Sub-folders are kept only to be listed or to be descended into; when neither is wanted they
  // are dropped during enumeration.
  const bool needFolders = !ignoreFolders || recurse;
  const bool completed = platform::EnumerateFolder(
      prefix,
      [&](const platform::FolderEntry& e) {
        // A false return ends the enumeration; completed is then false and the whole recursive
        // collection unwinds with false.
        if (!CheckPauseOrStop(ws.control, ws.notifier, kCounting)) return false;
        if (e.isFolder) {
          if (needFolders) subfolders.push_back(prefix + e.name);
        } else if (!ignoreFiles) {
          out.push_back(prefix + e.name);
        }
        return true;
      },
      unconvertible ? &raw : nullptr);
  // This runs before the completed check, so unconvertible names found before a stop are still
  // reported.
  if (unconvertible) {
    const std::string nativeFolder = platform::GbkToUtf8Lossy(prefix);
    for (auto& name : raw) unconvertible->push_back(nativeFolder + name);
  }
  if (!completed) return false;
  // Sub-folders are appended after all of this folder's files, and the recursion follows, so each
  // level's files, then its folders, precede the contents of its sub-folders.
  if (!ignoreFolders) out.insert(out.end(), subfolders.begin(), subfolders.end());
  if (recurse)
    for (const auto& sub : subfolders)
      if (!CollectFolder(ws, sub, out, recurse, ignoreFolders, ignoreFiles, unconvertible))
        return false;
  return true;
}

namespace {

// A folder's entries as the tree read collects them: names in one buffer, folders shared,
// facts as numbers.
struct Collected {
  // nameAt and nameLength index into names; folder indexes both folders and devices.
  struct Entry {
    std::uint32_t folder = 0;
    std::uint32_t nameAt = 0;
    std::uint32_t nameLength = 0;
    bool isFolder = false;
    std::uint64_t inode = 0;  // on the folder's device; 0: not known
    platform::EntryFacts facts;
  };
  std::vector<std::string> folders;  // GBK, ending with "/"
  std::vector<std::uint64_t> devices;  // per folder, the device of its entries' identities
  std::string names;
  std::vector<Entry> entries;

  // Every call adds a new slot; the returned index is what Add and Entry::folder refer to.
  std::uint32_t AddFolder(std::string folder) {
    folders.push_back(std::move(folder));
    devices.push_back(0);
    return static_cast<std::uint32_t>(folders.size() - 1);
  }
  void Add(std::uint32_t folder, const platform::FolderEntry& e) {
    std::uint64_t inode = 0;
    // The first valid identity fixes the folder's device; an entry whose identity lies on a
    // different device keeps inode 0, so one device per folder is enough to rebuild identities
    // later.
    if (e.identity.valid) {
      std::uint64_t& device = devices[folder];
      if (device == 0) device = e.identity.device;
      if (device == e.identity.device) inode = e.identity.inode;
    }
    entries.push_back(Entry{folder, static_cast<std::uint32_t>(names.size()),
                            static_cast<std::uint32_t>(e.name.size()), e.isFolder, inode, e.facts});
    names += e.name;
  }
};

// Unlike CollectFolder, this keeps whole entries, so folder rows carry the facts and identity read
// during enumeration.
bool collectFolder(Workspace& ws, const std::string& folder, Collected& out, bool recurse, bool ignoreFolders,
                   bool ignoreFiles, bool withFacts, std::vector<std::string>* unconvertible) {
  static const std::string kCounting = Gbk("计算");
  const std::string prefix = withSlash(folder);
  // The folder is registered before enumeration, so it has a slot even when it is empty or the
  // user stops.
  const std::uint32_t folderIndex = out.AddFolder(prefix);
  std::vector<platform::FolderEntry> subfolders;
  std::vector<std::string> raw;
  const bool needFolders = !ignoreFolders || recurse;
  const auto onEntry = [&](const platform::FolderEntry& e) {
    if (!CheckPauseOrStop(ws.control, ws.notifier, kCounting)) return false;
    if (e.isFolder) {
      if (needFolders) subfolders.push_back(e);
    } else if (!ignoreFiles) {
      out.Add(folderIndex, e);
    }
    return true;
  };
  const bool completed = withFacts ? platform::EnumerateFolderWithFacts(prefix, onEntry, unconvertible ? &raw : nullptr)
                                   : platform::EnumerateFolder(prefix, onEntry, unconvertible ? &raw : nullptr);
  if (unconvertible) {
    const std::string nativeFolder = platform::GbkToUtf8Lossy(prefix);
    for (auto& name : raw) unconvertible->push_back(nativeFolder + name);
  }
  if (!completed) return false;
  // Sub-folder rows are added after this folder's files, under this folder's index.
  if (!ignoreFolders)
    for (const auto& sub : subfolders) out.Add(folderIndex, sub);
  if (recurse)
    for (const auto& sub : subfolders)
      if (!collectFolder(ws, prefix + sub.name, out, recurse, ignoreFolders, ignoreFiles, withFacts, unconvertible))
        return false;
  return true;
}

// Size and attributes are copied as read; device and inode are left to the caller.
FileFacts fileFacts(const platform::EntryFacts& e) {
  FileFacts facts;
  facts.size = e.size;
  facts.attributes = e.attributes;
  // The platform's kNoTime becomes kNoFileTime for each of the three times.
  for (std::size_t k = 0; k < 3; ++k) facts.times[k] = e.times[k] == platform::kNoTime ? kNoFileTime : e.times[k];
  return facts;
}

// The load itself: `count` entries, entry i given by at(i, folder, name, facts) (facts
// read there when `readFacts`).
template <class At>
void loadEntries(Workspace& ws, int count, bool fromDrop, const FilterSettings& filter, bool readFacts, At&& at) {
  static const std::string kQuestion = Gbk(
      "您之前已经执行过一次批量更名，撤销记录已存在，如果您现在刷新的话，就会删除撤销记录，那么撤销就无法操作啦！确定要刷新吗？");
  static const std::string kReading = Gbk("读入");
  Notifier& n = ws.notifier;
  const std::uint32_t start = ws.tickCount();
  // With an undo log present, any answer but OK resets the busy picture and state and returns with
  // the list untouched. The log is cleared only when count > 0, so an empty load keeps it.
  if (!ws.undoLog.empty() && n.ShowMessageBox(kQuestion, kMbOkCancelQuestion, {}) != kIdOk) {
    n.SetBusyPicture(BusyPicture::Refresh, false);
    ws.control.SetState(RunState::Stopped);
    return;
  }
  if (count > 0) {
    ws.undoLog.clear();
    ws.control.SetCurrentRow(0);
    n.ShowProgress(count);
    n.SetRefreshTimer(true);
  }
  // A drop onto a non-empty list appends to it; other loads, or a drop onto an empty list, clear
  // first when clearBeforeRead is set.
  if ((!fromDrop || ws.list.RowCount() == 0) && ws.clearBeforeRead) {
    ws.list.Clear();
    ws.list.ResetIcons();
  }
  ws.control.SetState(RunState::Running);
  ws.list.Reserve(count);
  IconCache iconCache;
  FilterFacts facts;
  // These views are set by at() each row and point into storage the callback owns, so they stay
  // valid only until the next call.
  std::string_view folder, name;
  FileFacts fileFacts;
  // Dropped paths bypass the input filter.
  const bool filtered = filter.enabled && !fromDrop;
  for (int i = 1; i <= count; ++i) {
    ws.control.SetCurrentRow(i);
    // A stop breaks out of the loop, but the finishing steps below still run, leaving the rows
    // read so far and a summary.
    if (!CheckPauseOrStop(ws.control, n, kReading)) break;
    at(i - 1, folder, name, fileFacts);
    // Cleared so no previous row's parts remain in the reused strings.
    facts.main.clear();
    facts.ext.clear();
    SplitFileName(name, facts.main, facts.ext);
    const bool isFolder = (fileFacts.attributes & platform::kAttrDirectory) != 0;
    if (filtered) {
      facts.attributes = fileFacts.attributes;
      facts.size = fileFacts.size;
      for (std::size_t k = 0; k < 3; ++k) facts.times[k] = FileTimeFromMilliseconds(fileFacts.times[k]);
      // Rows failing the filter are skipped, so fewer rows than count may be appended.
      if (!PassesInputFilter(filter, facts)) continue;
    }
    AppendFileFacts(ws.list, folder, name, fileFacts, facts.ext, isFolder, readFacts, iconCache);
  }
  n.SetProgressToMaximum();
  n.ReleasePause(BusyPicture::Refresh);
  n.SetBusyPicture(BusyPicture::Refresh, false);
  ws.control.SetState(RunState::Stopped);
  n.SetRefreshTimer(false);
  // After any load the run mode returns to Rename.
  ws.run.mode = RunMode::Rename;

  const double elapsed = static_cast<double>(ws.tickCount() - start);
  // Counts every row now in the list, including rows kept by an appending drop.
  const int rows = ws.list.RowCount();
  const std::string summary = TimedSummary(Gbk("载入完毕\r\n\r\n共载入 "), rows, Gbk(" 个文件\r\n总消耗 "),
                                           elapsed, Gbk("\r\n平均每条 "), rows);
  n.SetStatusText(summary);
  n.TrayBalloon(Gbk("任务已经完成"), summary, BalloonIcon::Information);
  n.HideProgress();
  // All rows are ticked once the load ends.
  TickRows(ws.list, TickMode::All);
  AutoSizeColumns(ws.list);
}

}  // namespace

void LoadPaths(Workspace& ws, const std::vector<std::string>& paths, bool fromDrop,
               const FilterSettings& filter, bool readFacts) {
  // An enabled input filter needs size, attributes and times, so facts are read for every filtered
  // load that is not a drop.
  readFacts = readFacts || (filter.enabled && !fromDrop);
  std::string directory, name;
  loadEntries(ws, static_cast<int>(paths.size()), fromDrop, filter, readFacts,
              [&](int i, std::string_view& folder, std::string_view& fileName, FileFacts& facts) {
                const std::string& path = paths[static_cast<std::size_t>(i)];
                // The two strings are reused across rows, which keeps the views handed back valid
                // until the next row.
                directory.clear();
                name.clear();
                SplitRowPath(path, directory, name);
                folder = directory;
                fileName = name;
                platform::EntryFacts e;
                if (readFacts) {
                  const platform::PathFacts pf = platform::ReadPathFacts(path);
                  e.attributes = pf.attributes;
                  e.size = pf.size;
                  // Zero times stay at the EntryFacts default; others become milliseconds from
                  // Unix seconds plus nanoseconds, e.g. 250 ms gives 250000000 ns.
                  for (std::size_t k = 0; k < 3; ++k)
                    if (!pf.times[k].isZero())
                      e.times[k] = FileTimeToMilliseconds(platform::ToUnixSeconds(pf.times[k]),
                                                          static_cast<std::uint32_t>(pf.times[k].milliseconds) * 1000000u);
                } else {
                  // Without facts only the directory bit is kept; an unreadable path yields
                  // kAttrInvalid masked by that bit.
                  e.attributes = platform::ReadAttributes(path).value_or(platform::kAttrInvalid) &
                                 platform::kAttrDirectory;
                }
                facts = fileFacts(e);
              });
}

void ReadTreeFolder(Workspace& ws, std::string path, const FilterSettings& filter, bool readFacts) {
  // Paths containing "::{" are not read at all.
  if (path.find("::{") != std::string::npos) return;
  if (path.empty() || path.back() != '/') path += '/';
  ws.notifier.TrayBalloon(
      Gbk("正在计算"),
      Gbk("由于您选择了读取子目录，因此程序正在计算子目录的具体下级数据...\r\n如果您选择的是一个包含有很多层级子目录的顶级目录，那么计算过程可能需要一段时间，请稍等..."),
      BalloonIcon::Information);
  ws.control.SetState(RunState::Running);
  ws.notifier.SetBusyPicture(BusyPicture::Refresh, true);
  // Here an enabled filter always forces facts, since a tree read is never a drop.
  readFacts = readFacts || filter.enabled;
  Collected collected;
  std::vector<std::string> unconvertible;
  // When the filter does not apply to the tree, only the folder's direct files and folders are
  // collected.
  if (filter.applyToTree)
    collectFolder(ws, path, collected, filter.recurse, filter.ignoreFolders, filter.ignoreFiles, readFacts,
                  &unconvertible);
  else
    collectFolder(ws, path, collected, false, false, false, readFacts, &unconvertible);
  ws.notifier.TrayBalloon(Gbk("开始读入"), Gbk("开始向列表框读入数据..."), BalloonIcon::Information);
  // The view is taken after collection, once the names buffer no longer grows.
  const std::string_view names(collected.names);
  loadEntries(ws, static_cast<int>(collected.entries.size()), false, filter, readFacts,
              [&](int i, std::string_view& folder, std::string_view& name, FileFacts& facts) {
                const Collected::Entry& e = collected.entries[static_cast<std::size_t>(i)];
                folder = collected.folders[e.folder];
                name = names.substr(e.nameAt, e.nameLength);
                facts = fileFacts(e.facts);
                // Without facts, attributes reduce to the directory flag seen during enumeration.
                if (!readFacts) facts.attributes = e.isFolder ? static_cast<std::uint32_t>(platform::kAttrDirectory) : 0u;
                // inode 0 means unknown or on another device; the row's identity is then left
                // unset.
                if (e.inode != 0) {
                  facts.device = collected.devices[e.folder];
                  facts.inode = e.inode;
                }
              });
  if (!unconvertible.empty()) ws.notifier.ReportUnconvertibleNames(unconvertible);
}

void AcceptDroppedPath(Workspace& ws, PendingDrop& pending, const FilterSettings& filter,
                       const std::string& folder, const std::string& name, int, int count, bool readFacts) {
  // Every arrival counts, including a top folder that is not listed.
  ++pending.received;
  const std::string path = folder + name;
  const auto attributes = platform::ReadAttributes(path);
  // Unreadable attributes count as not a folder.
  const bool isFolder = attributes && (*attributes & platform::kAttrDirectory);
  if (!(filter.ignoreTopFolder && isFolder)) pending.paths.push_back(path);
  if (filter.recurse && isFolder) {
    ws.control.SetState(RunState::Running);
    std::vector<std::string> collected;
    std::vector<std::string> unconvertible;
    // The result is ignored, so a stopped collection still contributes its partial paths.
    CollectFolder(ws, path, collected, true, filter.ignoreFolders, filter.ignoreFiles, &unconvertible);
    pending.paths.insert(pending.paths.end(), collected.begin(), collected.end());
    ws.control.SetState(RunState::Stopped);
    if (!unconvertible.empty()) ws.notifier.ReportUnconvertibleNames(unconvertible);
  }
  // Using >= means a count of zero or less loads at the first path.
  if (pending.received >= count) {
    if (ws.clearBeforeDrop) {
      ws.list.Clear();
    }
    LoadPaths(ws, pending.paths, true, filter, readFacts);
    // Reset so the next drop starts empty.
    pending.received = 0;
    pending.paths.clear();
  }
}

}  // namespace corvanel
