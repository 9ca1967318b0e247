// Undo of the last Rename run: renamed entries get their old names back, changed
// attributes, times and tags their old values.
#pragma once

#include "engine/change_kind.h"
#include "platform/result.h"
#include "run/workspace.h"

#include <cstddef>
#include <string>
#include <vector>

namespace corvanel {

// Where an undo notes what became of each record it replays (a run's journal).
class UndoMarks {
 public:
  virtual ~UndoMarks() = default;
  // The record at `position` of the undo log was put back (or its change had never been
  // made) / could not be put back, for `why`.
  virtual void Undone(std::size_t position) = 0;
  virtual void Failed(std::size_t position, platform::Reason why) = 0;
  // Makes the marks collected durable.
  virtual platform::Status Flush() = 0;
};

struct UndoResult {
  bool done = false;  // false: the log was empty and the "操作错误" balloon was shown
  int skipped = 0;    // records not replayed because the file is no longer the one the run changed
  int failed = 0;     // records whose action failed
  std::vector<int> notMade;  // rows of records whose change had never been made
  std::vector<std::string> failures;  // old names of skipped and failed records (GBK)
  std::vector<platform::Reason> failureReasons;  // why, one per failure in the same order
  std::string summary;
  platform::Status marked;  // the first failure to write the marks
};

// Replays the undo log in order, then empties it. `tagVersion` is the tag version that the
// media page selects now (1 or 2): tags are written back in that version.
// `resumed`: an earlier undo of the same log began (a file found under its old name was
// put back by it). With `marks`, each record's outcome is noted there, made durable batch
// by batch; marks that cannot be written do not stop the undo.
UndoResult UndoLastRun(Workspace& ws, int tagVersion = 2, bool resumed = false, UndoMarks* marks = nullptr);

}  // namespace corvanel
