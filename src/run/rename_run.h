// The run driver shared by all rule panels: ExecuteRun plans the ticked rows with the
// page's routine a batch at a time, records each batch in the change log, and makes
// (Rename) or shows (Preview) the planned changes.
#pragma once

#include "engine/names.h"
#include "engine/panel.h"
#include "run/change_log.h"
#include "run/plan.h"
#include "run/workspace.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

// Applies one change to a single row outside a run, as the direct actions of some pages
// do: the row is loaded, `compute` fills the entry and action, and the apply step makes
// the change, adding it to the last run's undo log. True when `compute` asked for it and
// the change succeeded.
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

// How many changes a run with a change log plans ahead of making them.
constexpr std::size_t kLoggedBatch = 512;

// The driver; runs on a worker thread. `settings` are the page's settings, snapshotted
// when the run was started (may be null for pages without settings).
// With a change log (the command line's journal), every change of a Rename run is
// recorded there before it is made; a log that cannot be written stops the run.
RunResult ExecuteRun(Workspace& ws, RunMode mode, int page, const PanelSettings* settings,
                     ChangeLog* log = nullptr);

// The summary text of a finished run.
std::string RunSummary(const RenameRun& run, int rowCount);

}  // namespace corvanel
