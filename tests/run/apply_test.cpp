// The apply step: the in-place edit through it, and the undo record it keeps for a run.
#include "run/apply.h"

#include "engine/replace_panel.h"
#include "filelist/row_text.h"
#include "media/id3v2.h"
#include "media/media_panel.h"
#include "media/tag_bytes.h"
#include "platform/file_system.h"
#include "run/panel_registry.h"
#include "run/rename_run.h"
#include "run/undo.h"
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

// A tag write, and its undo, may put a new copy of the file in place: the row follows the
// copy, so the in-place edit still takes it for the file it was loaded with.
TEST(RenameInPlace, FollowsTheFileThroughATagWriteAndItsUndo) {
  for (const bool undone : {false, true}) {
    TempDir dir;
    dir.write("a.mp3", test::Audio(100));
    Id3v2Fields old;
    old.title = "Old";
    ASSERT_TRUE(WriteId3v2(dir.gbkFolder() + "a.mp3", old));
    test::RunFixture f;
    f.load(dir);
    const auto before = platform::ReadIdentity(dir.gbkFolder() + "a.mp3");
    auto settings = PanelTable()[kPageMedia].makeSettings();
    auto& media = *settings->As<MediaSettings>();
    media.tagToName = false;
    media.tagToTag = true;
    media.writeChecksV2[0] = true;
    media.writeValuesV2[0] = "Title";
    ExecuteRun(f.ws, RunMode::Rename, kPageMedia, settings.get());
    ASSERT_EQ(f.ws.run.failureCount, 0) << undone;
    // The fixture shows the fault only where each write puts a new copy in place.
    const auto written = platform::ReadIdentity(dir.gbkFolder() + "a.mp3");
    ASSERT_NE(written, before);
    if (undone) {
      const UndoResult u = UndoLastRun(f.ws);
      ASSERT_TRUE(u.done);
      ASSERT_EQ(u.failures, std::vector<std::string>{});
      ASSERT_NE(platform::ReadIdentity(dir.gbkFolder() + "a.mp3"), written);
    }
    EXPECT_EQ(test::Outcome(RenameInPlace(f.ws, 0, "b.mp3")), test::kSucceeded) << undone;
    EXPECT_EQ(dir.list(), std::vector<std::string>{"b.mp3"}) << undone;
  }
}
