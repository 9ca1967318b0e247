// A workspace with a recording notifier, as the run, loader and undo tests use it.
#pragma once

#include "engine/replace_panel.h"
#include "filelist/input_filter.h"
#include "run/rename_run.h"
#include "run/workspace.h"
#include "support/temp_dir.h"

#include <string>
#include <vector>

namespace corvanel::test {

struct RunFixture {
  RecordingNotifier notifier;
  Workspace ws{notifier};
  FilterSettings filter;  // what load reads the folder with

  // Reads the folder as the directory tree's selected folder.
  void load(const TempDir& dir);
  // Runs the replace panel with the given settings.
  RunResult replace(RunMode mode, ReplaceSettings s);
  // Loads the folder and renames it with a whole-name replace of `from` by `to`.
  void loadAndRename(const TempDir& dir, const std::string& from, const std::string& to);

  // The name column, top to bottom.
  std::vector<std::string> names() const;
  // The row showing `name`: its index, or the row count when no row shows it (so that
  // an order comparison with a missing name fails).
  int position(const std::string& name) const;
  // The row showing `name`, or -1.
  int rowOf(const std::string& name) const;
};

}  // namespace corvanel::test
