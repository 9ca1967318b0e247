/*
 * Turns the list's ticked rows into planned renames by running a page's routine over each row in
 * order. Planner holds the routine started from the page's settings and a cursor over the rows;
 * Next fills a caller-supplied batch, and MakePlan drains it in batches of 64 into one Plan.
 * LoadRow fills an entry from a row, and FinishPlannedChange joins the new main name and extension
 * back into a name and marks renames that change nothing.
 */
#include "run/plan.h"

#include "engine/names.h"
#include "platform/file_system.h"
#include "run/panel_registry.h"

#include <memory>

namespace corvanel {

void LoadRow(Workspace& ws, int row, Entry& entry) {
  entry.row = row;
  LoadedIdentity loaded;
  ws.list.FolderAndName(row, entry.directory, entry.oldName, loaded);
  // The identity recorded at load is used only when enabled and known; otherwise it is read from
  // disk, and an unreadable entry counts as a file.
  if (ws.identityFromLoad && loaded.inode != 0) {
    entry.identity = platform::FileIdentity{loaded.device, loaded.inode, true};
    entry.isFolder = loaded.isFolder;
  } else {
    const auto kind = platform::ReadEntryKind(entry.Path());
    entry.identity = kind.identity;
    entry.isFolder = kind.readable && kind.isFolder;
  }
  // Folders are never split, so a folder "a.b" keeps its whole name as the main name.
  if (entry.isFolder) {
    entry.newMain = entry.oldName;
    entry.newExt.clear();
  } else if (!SplitFileName(entry.oldName, entry.newMain, entry.newExt)) {
    entry.newMain = entry.oldName;
    entry.newExt.clear();
  }
}

namespace {

// A file name ending with "." splits into its main name and an empty extension. When the
// rule gave back exactly that split, the name is left as it is: joining the parts again
// would drop the dot and rename a file that no rule changed.
bool keepsFinalDot(const Entry& entry) {
  const std::string& old = entry.oldName;
  // Example: "report." splits into "report" and ""; if the rule leaves both, the new name stays
  // "report." instead of becoming "report".
  return !entry.isFolder && entry.newExt.empty() && old.size() == entry.newMain.size() + 1 &&
         old.back() == '.' && old.compare(0, entry.newMain.size(), entry.newMain) == 0;
}

}  // namespace

void FinishPlannedChange(PlannedChange& change) {
  const Entry& entry = change.entry;
  std::string& newName = change.newName;
  if (keepsFinalDot(entry)) {
    newName = entry.oldName;
  } else {
    newName = entry.newMain;
    if (!entry.newExt.empty()) {
      newName += '.';
      newName += entry.newExt;
    }
  }
  // Only renames can be unchanged; an empty main name also counts as unchanged, so no row is
  // renamed to an empty or extension-only name.
  change.unchanged =
      change.action.kind == ChangeKind::Rename && (newName == entry.oldName || entry.newMain.empty());
}

Planner::Planner(Workspace& ws, const PanelDef& page, const PanelSettings& settings)
    : ws_(ws), rows_(ws.list.RowCount()) {
  // A page without a start gets a default refusal and no routine, so Next returns 0 at once.
  if (!page.start) {
    refusal_ = Refusal{};
    return;
  }
  PanelContext context{ws.notifier};
  PanelStart start = page.start(settings, context);
  routine_ = std::move(start.routine);
  // A start that yields no routine and no refusal still refuses, with a default Refusal.
  if (!routine_) refusal_ = start.refusal.value_or(Refusal{});
}

Planner::~Planner() = default;

std::size_t Planner::Next(std::vector<PlannedChange>& batch) {
  std::size_t count = 0;
  // Returns fewer than batch.size() when rows run out, the routine stops or none exists; rows are
  // shown 1-based through SetCurrentRow.
  while (!done_ && routine_ && count < batch.size() && next_ < rows_) {
    const int row = next_++;
    ws_.control.SetCurrentRow(row + 1);
    if (!ws_.list.Ticked(row)) continue;
    PlannedChange& change = batch[count];
    LoadRow(ws_, row, change.entry);
    // Rebuilt in place: far cheaper per row than assigning a fresh Action to it.
    std::destroy_at(&change.action);
    std::construct_at(&change.action);
    const Step step = routine_->Compute(change.entry, change.action);
    // Stop discards the current row and ends every later call.
    if (step == Step::Stop) {
      done_ = true;
      break;
    }
    if (step == Step::Skip) continue;
    FinishPlannedChange(change);
    ++count;
  }
  return count;
}

Plan MakePlan(Workspace& ws, int page, const PanelSettings& settings, std::optional<Refusal>* refusal) {
  Plan plan;
  const auto& table = PanelTable();
  if (page < 0 || page >= static_cast<int>(table.size())) {
    if (refusal) *refusal = Refusal{};
    return plan;
  }
  Planner planner(ws, table[static_cast<std::size_t>(page)], settings);
  if (refusal) *refusal = planner.refusal();
  std::vector<PlannedChange> batch(64);
  // Next returns 0 only once rows are exhausted, the routine has stopped or there is no routine,
  // which ends the loop.
  while (const std::size_t count = planner.Next(batch))
    plan.insert(plan.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(count));
  return plan;
}

}  // namespace corvanel
