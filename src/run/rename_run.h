// The run driver shared by all rule panels: ExecuteRun walks the ticked rows, the page's
// routine computes new values, ApplyToFile performs (Rename) or shows (Preview) them.
#pragma once

#include "engine/names.h"
#include "engine/panel.h"
#include "run/workspace.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

class JournalWriter;

// Fills directory, oldName, newMain and newExt of the entry from row `row` (0-based).
void LoadRow(Workspace& ws, int row, Entry& entry);

// Performs or shows one entry's change; false when the run must stop.
bool ApplyToFile(Workspace& ws, const Entry& entry, const Action& action);

// Applies one change to a single row outside a run, as the direct actions of some pages
// do: the row is loaded, `compute` fills the entry and action, and ApplyToFile performs it
// in Rename mode. True when `compute` asked for it and the action succeeded.
bool ApplyToSingleRow(Workspace& ws, int row, const std::function<Step(Entry&, Action&)>& compute);

enum class RunOutcome {
  EmptyList,   // the "尚未载入文件名" popup was shown
  NoPanel,     // page 过滤: the "尚未指定更名类型" balloon was shown
  NotARun,     // pages 正则 and 元变量: nothing ran, no summary
  Refused,     // the panel refused its settings (its balloon was shown)
  Done,        // the summary was shown
};

struct RunResult {
  RunOutcome outcome = RunOutcome::Done;
  std::optional<Refusal> refusal;  // the texts shown for EmptyList, NoPanel and Refused
};

// The driver; runs on a worker thread. `settings` are the page's settings, snapshotted
// when the run was started (may be null for pages without settings).
// With a journal (the command line's), every change of a Rename run is recorded there
// before it is made; a journal that cannot be written stops the run.
RunResult ExecuteRun(Workspace& ws, RunMode mode, int page, const PanelSettings* settings,
                     JournalWriter* journal = nullptr);

// The summary text of a finished run.
std::string RunSummary(const RenameRun& run, int rowCount);

}  // namespace corvanel
