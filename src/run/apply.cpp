#include "run/apply.h"

#include "filelist/row_text.h"
#include "platform/file_system.h"

namespace corvanel {
namespace {

// The file under the entry's name is not the one that was planned: another took its name.
// A file that cannot be read is left to the change itself, which says why it fails.
bool replacedSincePlanned(const PlannedChange& change) {
  const Entry& entry = change.entry;
  if (!change.checkIdentity || !entry.identity.valid) return false;
  const platform::FileIdentity now = platform::ReadIdentity(entry.Path());
  return now.valid && now != entry.identity;
}

// A tag write may put a new copy of the file in place: the row keeps the copy's identity,
// so that the in-place edit still knows the file as the one it was loaded with.
void keepIdentityInRow(FileList& list, int row, const platform::FileIdentity& identity) {
  list.UpdateLoadedIdentity(row, LoadedIdentity{false, identity.valid ? identity.device : 0,
                                                identity.valid ? identity.inode : 0});
}

}  // namespace

Applied ApplyOne(Workspace& ws, const PlannedChange& change, const ApplyOptions& options) {
  const Entry& entry = change.entry;
  Applied applied;
  UndoRecord record;
  record.row = entry.row;
  if (replacedSincePlanned(change)) {
    applied.change.status = platform::Reason::Missing;
  } else {
    applied.change = PerformChange(entry, change.action, change.newName, record);
  }
  const ChangeResult& result = applied.change;
  if (options.log && options.record != kNoRecord) {
    if (!result.ok() && !result.partial) {
      options.log->MarkFailed(options.record);
    } else if (record.identity != entry.identity) {
      // A rewritten file (a tag write) has a new identity: the log holds it before
      // anything else is changed, or undo could not find the file after a crash.
      options.log->MarkIdentity(options.record, record.identity);
      applied.logged = options.log->Flush();
    }
  }
  if ((result.ok() || result.partial) && record.identity != entry.identity)
    keepIdentityInRow(ws.list, entry.row, record.identity);
  if (result.ok()) ShowChange(ws.list, entry.row, change.action, change.newName, true);
  else if (result.partial) ShowOnDisk(ws.list, entry.row, entry, change.action);
  // A change applied in part stays recorded, so that undo can put back what was done.
  if (options.keepUndo && (result.ok() || result.partial)) ws.undoLog.push_back(std::move(record));
  return applied;
}

ChangeResult ApplyOne(Workspace& ws, const PlannedRevert& revert) {
  const UndoRecord& r = revert.record;
  ChangeResult result = RevertChange(ws.list, r, revert.tagVersion, revert.resumed);
  if (result.ok() && r.kind == ChangeKind::Tags && r.row < ws.list.RowCount() &&
      ws.list.Text(r.row, kColFolder) == r.directory && ws.list.Text(r.row, kColName) == r.oldName)
    keepIdentityInRow(ws.list, r.row, platform::ReadIdentity(r.directory + r.oldName));
  return result;
}

platform::Status RenameInPlace(Workspace& ws, int row, const std::string& newName) {
  PlannedChange change;
  Entry& entry = change.entry;
  entry.row = row;
  LoadedIdentity loaded;
  if (!ws.list.FolderAndName(row, entry.directory, entry.oldName, loaded)) return platform::Reason::Missing;
  // The file the list was loaded with, where the load learnt its identity.
  if (loaded.inode != 0) entry.identity = platform::FileIdentity{loaded.device, loaded.inode, true};
  else entry.identity = platform::ReadIdentity(entry.Path());
  change.newName = newName;
  change.checkIdentity = true;
  ApplyOptions options;
  options.keepUndo = false;
  return ApplyOne(ws, change, options).change.status;
}

}  // namespace corvanel
