// Loading paths into the list: collecting them from a folder (as the directory tree's
// selection is read) or from a drop, then LoadPaths, which guards the undo log, clears,
// filters, appends rows and reports a summary.
#pragma once

#include "run/workspace.h"
#include "filelist/input_filter.h"

#include <string>
#include <vector>

namespace corvanel {

// Paths of the folder's files, then of its sub-folders (without a trailing "/"), then
// (recursing) the contents of each sub-folder in turn. False when the user stopped. Names
// that cannot be converted are added to `unconvertible` (raw bytes, with their folder)
// and not listed.
bool CollectFolder(Workspace& ws, const std::string& folder, std::vector<std::string>& out,
                   bool recurse, bool ignoreFolders, bool ignoreFiles,
                   std::vector<std::string>* unconvertible = nullptr);

// Loads collected paths. `filter` is the 过滤 page's settings, snapshotted at the start.
// `readFacts` false: nothing will read the size, type, attribute and time columns, and
// their facts are not read (an enabled input filter reads them anyway).
void LoadPaths(Workspace& ws, const std::vector<std::string>& paths, bool fromDrop,
               const FilterSettings& filter, bool readFacts = true);

// The read of the directory tree's selected folder (its contents, never the folder itself).
// Each entry's facts are read as its folder is enumerated.
void ReadTreeFolder(Workspace& ws, std::string path, const FilterSettings& filter, bool readFacts = true);

// The drop being received: the paths collected so far and how many arrived.
struct PendingDrop {
  std::vector<std::string> paths;
  int received = 0;
};

// Called once per dropped path; loads the drop when the last of `count` paths arrives.
void AcceptDroppedPath(Workspace& ws, PendingDrop& pending, const FilterSettings& filter,
                       const std::string& folder, const std::string& name, int length, int count,
                       bool readFacts = true);

}  // namespace corvanel
