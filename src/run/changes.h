// The four kinds of change a run makes to a file, each as one pair: performing the change
// (which fills the undo record) and reverting it from the record.
#pragma once

#include "engine/change_kind.h"
#include "engine/panel.h"
#include "engine/undo_log.h"
#include "filelist/file_list.h"

#include <string>

namespace corvanel {

struct ChangeResult {
  bool ok = false;
  bool skipped = false;  // revert only: the file is no longer the one the run changed
  FailureReason reason = FailureReason::Other;  // when not ok
};

// Makes the action's change to the entry's file; `newName` is the name a rename gives
// it. On success `record` holds what RevertChange needs to put the file back.
ChangeResult PerformChange(const Entry& entry, const Action& action, const std::string& newName,
                           UndoRecord& record);

// Shows a performed (or previewed) change in the list's row.
void ShowChange(FileList& list, int row, const Action& action, const std::string& newName,
                bool renamed);

// Puts back what the record's change altered, on the file the run changed only, and shows
// the old value in the record's row when that row still shows the file. `tagVersion` is
// the tag version written back (1 or 2).
ChangeResult RevertChange(FileList& list, const UndoRecord& record, int tagVersion);

}  // namespace corvanel
