// The four kinds of change a run makes to a file, each as one pair: performing the change
// (which fills the undo record) and reverting it from the record. The apply step
// (run/apply.h) is their one caller.
#pragma once

#include "engine/change_kind.h"
#include "engine/panel.h"
#include "engine/undo_log.h"
#include "filelist/file_list.h"

#include <string>

namespace corvanel {

struct ChangeResult {
  platform::Status status;  // a failure says why the change was not made
  bool skipped = false;  // revert only: the file is no longer the one the run changed
  bool notMade = false;  // revert only: the file shows the change was never made
  bool partial = false;  // perform only: failed, but part of the change is on disk
  bool ok() const { return status.ok(); }
};

// Makes the action's change to the entry's file; `newName` is the name a rename gives
// it. On success `record` holds what RevertChange needs to put the file back.
ChangeResult PerformChange(const Entry& entry, const Action& action, const std::string& newName,
                           UndoRecord& record);

// Shows a performed (or previewed) change in the list's row.
void ShowChange(FileList& list, int row, const Action& action, const std::string& newName,
                bool renamed);

// Shows in the row what the file holds after a change that was applied in part.
void ShowOnDisk(FileList& list, int row, const Entry& entry, const Action& action);

// Puts back what the record's change altered, on the file the run changed only, and shows
// the old value in the record's row when that row still shows the file. `tagVersion` is
// the tag version written back (1 or 2). A rename whose file is found under its old name
// was not made, or, when `resumed` (an earlier undo of the same record began), was
// already put back. A record whose names hold a separator, or whose identity is unknown
// or not the file's, is refused.
ChangeResult RevertChange(FileList& list, const UndoRecord& record, int tagVersion, bool resumed = false);

}  // namespace corvanel
