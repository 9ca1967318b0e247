/*
 * Carries out a file-manager operation on the list's highlighted rows. RunFileOperation refuses an
 * empty selection, asks for a target folder for move, copy and shortcut (remembered in the
 * settings file), and asks for confirmation before a delete. It then disables the list, acts on
 * each row's file through the platform layer or the desktop interface, updates or removes rows,
 * and ends with a timed summary shown as status text and as a balloon. ShortcutPath and
 * ShowInFileManager are its helpers for shortcut and locate.
 */
#include "run/file_operations.h"

#include "engine/gbk_text.h"
#include "engine/names.h"
#include "filelist/row_text.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/file_tree.h"
#include "platform/text_codec.h"

namespace corvanel {

using platform::Gbk;

namespace {

// The lead text is used as the folder picker's title, inside the delete confirmation and at the
// head of the summary.
std::string description(FileOperation op) {
  switch (op) {
    case FileOperation::Move: return Gbk("移动所选择的文件或目录");
    case FileOperation::Copy: return Gbk("复制所选择的文件或目录");
    case FileOperation::Delete: return Gbk("删除所选择的文件或目录");
    case FileOperation::Shortcut: return Gbk("创建所选择的文件或目录的快捷方式");
    case FileOperation::Open: return Gbk("打开文件");
    case FileOperation::Locate: return Gbk("定位文件");
    case FileOperation::LocateParent: return Gbk("定位上级");
  }
  return {};
}

// Only these three write into a target folder, so only they show the picker.
bool needsFolder(FileOperation op) {
  return op == FileOperation::Move || op == FileOperation::Copy || op == FileOperation::Shortcut;
}

}  // namespace

std::string ShortcutPath(const std::string& folder, const std::string& name) {
  std::string main, ext;
  // A name SplitFileName cannot split is used whole as the stem, e.g. folder "/a/" and name "song"
  // give "/a/song.lnk".
  if (!SplitFileName(name, main, ext)) main = name;
  std::string path = folder + main;
  // The size check keeps at least one character before the suffix, and the ASCII-lowercase
  // comparison lets ".LNK" count as already suffixed.
  const bool hasSuffix = path.size() >= 5 && AsciiLowerText(path.substr(path.size() - 4)) == ".lnk";
  return hasSuffix ? path : path + ".lnk";
}

bool ShowInFileManager(FileOperationDesktop& desktop, const std::string& path) {
  if (desktop.ShowItem(path)) return true;
  // Falls back to the text up to and including the last '/'. For a folder path ending with '/'
  // that is the folder itself; with no '/' at all, npos + 1 is 0 and the text is empty.
  return desktop.Open(path.substr(0, path.rfind('/') + 1));
}

FileOperationResult RunFileOperation(Workspace& ws, FileOperation op, const std::vector<int>& selectedRows,
                                     FileOperationDesktop& desktop, const platform::SettingsFile& settings,
                                     const std::string& programFolder) {
  FileOperationResult result;
  Notifier& n = ws.notifier;
  if (selectedRows.empty()) {
    n.TrayBalloon(Gbk("尚未选择文件"), Gbk("您尚未选择文件，因此不能操作！"), BalloonIcon::Information);
    return result;
  }
  const std::uint32_t start = ws.tickCount();
  const std::string lead = description(op);

  std::string target;
  if (needsFolder(op)) {
    static const std::string kSection = Gbk("文件操作");
    static const std::string kKey = Gbk("最后目录");
    // The picker starts at the folder stored under 文件操作/最后目录, or at programFolder when none is
    // stored. A cancelled picker ends the operation before anything is stored.
    target = desktop.PickFolder(lead, settings.ReadString(kSection, kKey, programFolder));
    if (target.empty()) return result;
    settings.WriteString(kSection, kKey, target);
    // Targets are joined to names by plain concatenation, so a trailing '/' is ensured.
    if (target.back() != '/') target += '/';
  }
  if (op == FileOperation::Delete &&
      n.ShowMessageBox(Gbk("确定要") + lead + Gbk("吗？"), kMbOkCancelQuestion, {}) != kIdOk)
    return result;

  // From here ran is true, and the list stays disabled until the summary is out.
  desktop.SetListEnabled(false);
  result.ran = true;
  // Each selected row with its own name and folder, taken before anything changes.
  struct Selected {
    int row;
    std::string folder, name;
  };
  std::vector<Selected> rows;
  for (int row : selectedRows) {
    Selected s{row, {}, {}};
    // Rows whose folder and name cannot be read are dropped: they count neither as handled nor as
    // failed.
    if (ws.list.FolderAndName(row, s.folder, s.name)) rows.push_back(std::move(s));
  }
  std::vector<int> removed;
  for (const Selected& s : rows) {
    const std::string path = s.folder + s.name;
    bool ok = false;
    switch (op) {
      case FileOperation::Move:
        // A name IsUnsafeName rejects counts as a failure without touching the disk. A moved
        // file's row takes the target as its folder.
        ok = !IsUnsafeName(s.name) && platform::MoveEntry(path, target + s.name).ok();
        if (ok) ws.list.SetText(s.row, kColFolder, target);
        break;
      case FileOperation::Copy:
        ok = !IsUnsafeName(s.name) && platform::CopyEntry(path, target + s.name).ok();
        break;
      case FileOperation::Delete:
        ok = !IsUnsafeName(s.name) && platform::RemoveEntry(path).ok();
        // Deleted rows are removed only after the loop, so the row numbers of later selected rows
        // stay valid inside it.
        if (ok) removed.push_back(s.row);
        break;
      case FileOperation::Shortcut:
        ok = platform::CreateSymbolicLink(ShortcutPath(target, s.name), path).ok();
        break;
      case FileOperation::Open:
        desktop.Open(path);
        // Open counts as a success whatever the desktop answers.
        ok = true;
        break;
      case FileOperation::Locate: ok = ShowInFileManager(desktop, path); break;
      case FileOperation::LocateParent: ok = ShowInFileManager(desktop, s.folder); break;
    }
    ++result.handled;
    if (!ok) {
      ++result.failures;
      if (!result.failureList.empty()) result.failureList += "\r\n";
      result.failureList += s.name;
    }
  }
  ws.list.RemoveRows(removed);

  // Subtracting as unsigned 32-bit values keeps the difference right across one wrap of the tick
  // counter.
  const double elapsed = static_cast<double>(ws.tickCount() - start);
  std::string summary = lead + Gbk("执行完毕\r\n") + std::to_string(result.handled) + Gbk(" 个文件参与执行\r\n总耗时 ") +
                        DurationText(elapsed) + Gbk("\r\n平均单文件耗时 ") +
                        DurationText(elapsed / static_cast<double>(ws.list.RowCount())) + "\r\n";
  if (ws.run.mode == RunMode::Rename && result.failures > 0)
    summary += Gbk("其中操作失败 ") + std::to_string(result.failures) + Gbk(" 条\r\n失败列表:\r\n") + result.failureList;
  result.summary = summary;
  n.SetStatusText(summary);
  n.TrayBalloon(Gbk("操作完毕"), summary, BalloonIcon::Information);
  desktop.SetListEnabled(true);
  return result;
}

}  // namespace corvanel
