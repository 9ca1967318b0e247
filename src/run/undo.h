// Undo of the last Rename run: renamed entries get their old names back, changed
// attributes, times and tags their old values.
#pragma once

#include "engine/change_kind.h"
#include "run/workspace.h"

#include <string>
#include <vector>

namespace corvanel {

struct UndoResult {
  bool done = false;  // false: the log was empty and the "操作错误" balloon was shown
  int skipped = 0;    // records not replayed because the file is no longer the one the run changed
  int failed = 0;     // records whose action failed
  std::vector<int> notMade;  // rows of records whose change had never been made
  std::vector<std::string> failures;  // old names of skipped and failed records (GBK)
  std::vector<platform::Reason> failureReasons;  // why, one per failure in the same order
  std::string summary;
};

// Replays the undo log in order, then empties it. `tagVersion` is the tag version that the
// media page selects now (1 or 2): tags are written back in that version.
// `resumed`: an earlier undo of the same log began (a file found under its old name was
// put back by it).
UndoResult UndoLastRun(Workspace& ws, int tagVersion = 2, bool resumed = false);

}  // namespace corvanel
