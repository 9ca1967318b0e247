// The plan of a run: the change each ticked row gets, worked out before any file is
// touched, so that it can be looked at (and judged, and saved) on its own.
#pragma once

#include "engine/panel.h"
#include "run/workspace.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvanel {

struct PlannedChange {
  Entry entry;          // the row (entry.row), its folder, old name and identity, the new parts
  Action action;        // the kind of change and the new values
  std::string newName;  // the name a rename gives the file
  // A rename to the same name, or to no main name: a run neither makes nor counts it.
  bool unchanged = false;
  // The change is made only to the file of entry.identity: another file that has taken
  // the name fails as Missing. A run's own plan leaves it off, as the run takes the file it
  // finds under the name (the window reads each identity as the row is planned; the
  // command line takes it from the load, and undo then leaves a newcomer alone).
  bool checkIdentity = false;
};

using Plan = std::vector<PlannedChange>;

// Fills directory, oldName, identity, newMain and newExt of the entry from row `row`
// (0-based).
void LoadRow(Workspace& ws, int row, Entry& entry);

// The planned change of one row whose entry and action are filled.
void FinishPlannedChange(PlannedChange& change);

// Plans the ticked rows of the list in order, a batch at a time, with the page's routine.
class Planner {
 public:
  // Starts the page's routine with `settings` (the page's refusal balloon is not shown).
  Planner(Workspace& ws, const PanelDef& page, const PanelSettings& settings);
  ~Planner();
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  // Set when the page refused its settings; then nothing is planned.
  const std::optional<Refusal>& refusal() const { return refusal_; }

  // Plans the next ticked rows into batch[0], batch[1], ... (at most batch.size(), whose
  // texts keep their storage from batch to batch) and returns how many; 0 once the rows
  // are done or the routine stopped. Each row becomes the run's current row as it is
  // planned.
  std::size_t Next(std::vector<PlannedChange>& batch);

 private:
  Workspace& ws_;
  std::unique_ptr<PanelRoutine> routine_;
  std::optional<Refusal> refusal_;
  int rows_ = 0;  // the list's rows when the plan began
  int next_ = 0;
  bool done_ = false;
};

// The whole plan of the page with `settings` over the ticked rows, for a list small enough
// to hold it; a refused start gives an empty plan and sets `refusal`.
Plan MakePlan(Workspace& ws, int page, const PanelSettings& settings, std::optional<Refusal>* refusal = nullptr);

}  // namespace corvanel
