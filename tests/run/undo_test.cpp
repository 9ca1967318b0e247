#include "run/undo.h"

#include "run/panel_registry.h"
#include "run/rename_run.h"
#include "engine/replace_panel.h"
#include "run/loader.h"
#include "support/run_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvanel;
using corvanel::test::G;
using corvanel::test::TempDir;

namespace {

using Fixture = corvanel::test::RunFixture;

}  // namespace

TEST(Undo, NothingToUndo) {
  Fixture f;
  const auto r = UndoLastRun(f.ws);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(f.notifier.Balloons().back().title, G("操作错误"));
  EXPECT_EQ(f.notifier.Balloons().back().icon, BalloonIcon::Warning);
}

TEST(Undo, PutsEveryNameBackOnceAndReportsTheRunsCount) {
  TempDir dir;
  dir.write("a.txt", "A");
  dir.write("b.txt", "B");
  dir.write("c.md", "C");
  Fixture f;
  f.loadAndRename(dir, ".txt", ".log");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.log", "b.log", "c.md"}));
  const auto r = UndoLastRun(f.ws);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.txt", "b.txt", "c.md"}));
  EXPECT_EQ(dir.read("a.txt"), "A");
  EXPECT_EQ(r.summary.rfind(G("撤销完毕\r\n2 个文件参与执行\r\n总耗时 "), 0), 0u);
  EXPECT_TRUE(f.ws.undoLog.empty());
  EXPECT_FALSE(UndoLastRun(f.ws).done);  // once only
}

TEST(Undo, SkipsAFileThatNoLongerHasTheNameTheRunGaveIt) {
  TempDir dir;
  dir.write("a.txt", "A");
  dir.write("b.txt", "B");
  Fixture f;
  f.loadAndRename(dir, ".txt", ".log");
  // a.log was moved away and another file took its name; b.log is untouched.
  std::filesystem::rename(dir.path() + "/a.log", dir.path() + "/moved.log");
  dir.write("a.log", "impostor");
  const auto r = UndoLastRun(f.ws);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(r.failures, (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.log", "b.txt", "moved.log"}));
  EXPECT_EQ(dir.read("a.log"), "impostor");
}

TEST(Undo, NeverReplacesAFileThatTookTheOldName) {
  TempDir dir;
  dir.write("a.txt", "A");
  Fixture f;
  f.loadAndRename(dir, ".txt", ".log");
  dir.write("a.txt", "new");
  const auto r = UndoLastRun(f.ws);
  EXPECT_EQ(r.failed, 1);
  EXPECT_EQ(r.failureReasons, std::vector<platform::Reason>{platform::Reason::Exists});
  EXPECT_EQ(dir.read("a.txt"), "new");
  EXPECT_EQ(dir.read("a.log"), "A");
}

// A file put in place of a loaded one before the run. The window reads each identity as
// the run reaches the file, so undo puts the newcomer back; the command line takes the
// identity from its load, so undo leaves the newcomer where the run put it. Neither moves
// a file that is not the one recorded.
TEST(Undo, AFileSwappedInBetweenLoadAndRun) {
  for (const bool fromLoad : {false, true}) {
    TempDir dir;
    dir.write("a.txt", "A");
    Fixture f;
    f.ws.identityFromLoad = fromLoad;
    f.load(dir);
    std::filesystem::rename(dir.path() + "/a.txt", dir.path() + "/kept.txt");  // keeps its inode in use
    dir.write("a.txt", "B");
    ReplaceSettings s;
    s.source = ".txt";
    s.target = ".log";
    f.replace(RunMode::Rename, s);
    ASSERT_EQ(dir.list(), (std::vector<std::string>{"a.log", "kept.txt"})) << fromLoad;
    const auto r = UndoLastRun(f.ws);
    EXPECT_EQ(r.skipped, fromLoad ? 1 : 0) << fromLoad;
    EXPECT_EQ(dir.list(), fromLoad ? (std::vector<std::string>{"a.log", "kept.txt"})
                                   : (std::vector<std::string>{"a.txt", "kept.txt"}))
        << fromLoad;
  }
}
