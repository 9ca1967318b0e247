/*
 * Drives a Workspace through the run code for tests. load fills the list from a folder using the
 * fixture's filter, and replace runs the replace panel on whatever load left in the list. names,
 * position and rowOf then read the result from the list's name column.
 */
#include "support/run_fixture.h"

#include "run/loader.h"
#include "run/panel_registry.h"

#include <algorithm>

namespace corvanel::test {

void RunFixture::load(const TempDir& dir) { ReadTreeFolder(ws, dir.gbkFolder(), filter); }

RunResult RunFixture::replace(RunMode mode, ReplaceSettings s) {
  // The panel table builds the settings object that ExecuteRun expects for the replace page; its
  // ReplaceSettings part is then overwritten with s.
  auto settings = PanelTable()[kPageReplace].makeSettings();
  *settings->As<ReplaceSettings>() = std::move(s);
  return ExecuteRun(ws, mode, kPageReplace, settings.get());
}

void RunFixture::loadAndRename(const TempDir& dir, const std::string& from, const std::string& to) {
  load(dir);
  ReplaceSettings s;
  s.source = from;
  s.target = to;
  replace(RunMode::Rename, std::move(s));
}

std::vector<std::string> RunFixture::names() const {
  std::vector<std::string> out;
  for (int i = 0; i < ws.list.RowCount(); ++i) out.push_back(ws.list.Text(i, kColName));
  return out;
}

int RunFixture::position(const std::string& name) const {
  const auto all = names();
  // std::find gives end for a missing name, so the difference is the row count; for example, a
  // missing name among three rows gives 3.
  return static_cast<int>(std::find(all.begin(), all.end(), name) - all.begin());
}

int RunFixture::rowOf(const std::string& name) const {
  const int row = position(name);
  return row < ws.list.RowCount() ? row : -1;
}

}  // namespace corvanel::test
