// The apply step: the one place where a change is made to a file, for runs, direct
// actions, the in-place edit and undo alike.
#pragma once

#include "engine/undo_log.h"
#include "platform/result.h"
#include "run/change_log.h"
#include "run/changes.h"
#include "run/plan.h"
#include "run/workspace.h"

#include <cstdint>
#include <string>

namespace corvanel {

struct ApplyOptions {
  ChangeLog* log = nullptr;           // holds the change's record, at index `record`
  std::uint32_t record = kNoRecord;
  bool keepUndo = true;               // add the change to the workspace's undo log
};

struct Applied {
  ChangeResult change;
  platform::Status logged;  // a change log that could not be written stops the run
};

// Makes the planned change, first checking, when the change asks for it, that the file
// under the entry's name is still the one that was planned (a file put in its place fails
// as Missing, unchanged), and shows it in the change's row. What was made, in whole or in part, goes to the undo log with the
// change's row, when `options.keepUndo`.
Applied ApplyOne(Workspace& ws, const PlannedChange& change, const ApplyOptions& options = {});

// Undo's change: puts back what `record` changed (see RevertChange).
struct PlannedRevert {
  const UndoRecord& record;
  int tagVersion = 2;
  bool resumed = false;
};
ChangeResult ApplyOne(Workspace& ws, const PlannedRevert& revert);

// The list's in-place edit of row `row`'s name: renames its file to `newName` when it is
// still the file the list was loaded with, and shows the name. No undo record is kept.
platform::Status RenameInPlace(Workspace& ws, int row, const std::string& newName);

}  // namespace corvanel
