// The apply step: the in-place edit through it, and the undo record it keeps for a run.
#include "run/apply.h"

#include "engine/replace_panel.h"
#include "filelist/row_text.h"
#include "support/outcome.h"
#include "support/run_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace corvanel;
using corvanel::test::TempDir;

// The in-place edit renames the file the row was loaded with and nothing else, says why
// when it does not, and keeps no undo record.
TEST(RenameInPlace, RenamesOnlyTheLoadedFileAndSaysWhyNot) {
  struct Case {
    const char* label;
    bool replaced;  // another file took the row's name after the load
    const char* newName;
    std::optional<platform::Reason> outcome;
    std::vector<std::string> files;
    const char* rowText;
  };
  const std::vector<Case> cases = {
      {"renamed", false, "b.txt", test::kSucceeded, {"b.txt", "taken.txt"}, "b.txt"},
      {"another file under the name", true, "b.txt", platform::Reason::Missing,
       {"a.txt", "kept.txt", "taken.txt"}, "a.txt"},
      {"a taken name", false, "taken.txt", platform::Reason::Exists, {"a.txt", "taken.txt"}, "a.txt"},
      {"a name outside the folder", false, "../b.txt", platform::Reason::UnsafeName,
       {"a.txt", "taken.txt"}, "a.txt"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("a.txt", "A");
    dir.write("taken.txt", "T");
    test::RunFixture f;
    f.load(dir);
    const int row = f.rowOf("a.txt");
    ASSERT_GE(row, 0);
    if (c.replaced) {
      // The loaded file stays in use under another name, so the newcomer cannot reuse its
      // identity.
      std::filesystem::rename(dir.path() + "/a.txt", dir.path() + "/kept.txt");
      dir.write("a.txt", "B");
    }
    EXPECT_EQ(test::Outcome(RenameInPlace(f.ws, row, c.newName)), c.outcome) << c.label;
    EXPECT_EQ(dir.list(), c.files) << c.label;
    EXPECT_EQ(f.ws.list.Text(row, kColName), c.rowText) << c.label;
    EXPECT_TRUE(f.ws.undoLog.empty()) << c.label;
    if (c.replaced) {
      EXPECT_EQ(dir.read("a.txt"), "B");
    }
  }
}

// Each undo record of a run names the row of its change, whatever rows the run skipped.
TEST(ApplyOne, EachUndoRecordCarriesTheRowOfItsChange) {
  TempDir dir;
  for (const char* name : {"a.txt", "b.txt", "c.log", "d.txt", "e.txt"}) dir.write(name);
  test::RunFixture f;
  f.load(dir);
  ASSERT_EQ(f.names(), (std::vector<std::string>{"a.txt", "b.txt", "c.log", "d.txt", "e.txt"}));
  f.ws.list.SetTicked(1, false);
  ReplaceSettings s;
  s.source = ".txt";
  s.target = ".dat";
  f.replace(RunMode::Rename, s);
  std::vector<std::tuple<int, std::string, std::string>> records;
  for (const UndoRecord& r : f.ws.undoLog) records.emplace_back(r.row, r.oldName, r.newName);
  EXPECT_EQ(records, (std::vector<std::tuple<int, std::string, std::string>>{
                         {0, "a.txt", "a.dat"}, {3, "d.txt", "d.dat"}, {4, "e.txt", "e.dat"}}));
}
