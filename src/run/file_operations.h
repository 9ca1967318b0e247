// The operations on the highlighted rows of the list, as a file manager offers them:
// move, copy, delete, create a shortcut, open, locate, locate the folder. Each runs on a
// worker thread, keeps the list disabled while it acts, counts failures and ends with a
// summary in the status bar and a balloon.
#pragma once

#include "platform/settings_file.h"
#include "run/workspace.h"

#include <string>
#include <vector>

namespace corvanel {

enum class FileOperation : int {
  Move = 1,
  Copy = 2,
  Delete = 3,
  Shortcut = 4,
  Open = 5,
  Locate = 6,
  LocateParent = 7,
};

// What the desktop does for the operations. Called on the operation's thread.
class FileOperationDesktop {
 public:
  virtual ~FileOperationDesktop() = default;
  // The folder picker (GBK); empty when the user cancelled.
  virtual std::string PickFolder(const std::string& title, const std::string& start) = 0;
  // Opens a path with its default application; false when nothing took it.
  virtual bool Open(const std::string& path) = 0;
  // Shows the path selected in the file manager; false when no file manager answered.
  virtual bool ShowItem(const std::string& path) = 0;
  // The list accepts input (true) or not.
  virtual void SetListEnabled(bool enabled) = 0;
};

struct FileOperationResult {
  bool ran = false;  // false: nothing selected, folder picker cancelled, delete not confirmed
  int handled = 0;
  int failures = 0;
  std::string failureList;  // names joined with "\r\n"
  std::string summary;      // the status text
};

// `selectedRows`: the highlighted rows, 0-based, in list order. `programFolder` (GBK,
// ending with "/") is where the folder picker starts when no folder was picked before.
FileOperationResult RunFileOperation(Workspace& ws, FileOperation operation,
                                     const std::vector<int>& selectedRows, FileOperationDesktop& desktop,
                                     const platform::SettingsFile& settings, const std::string& programFolder);

// The shortcut for `name` in `folder`: the name without its extension, then ".lnk" unless
// it already ends so.
std::string ShortcutPath(const std::string& folder, const std::string& name);

// Opens the folder that holds `path` when the file manager cannot show the path itself.
bool ShowInFileManager(FileOperationDesktop& desktop, const std::string& path);

}  // namespace corvanel
