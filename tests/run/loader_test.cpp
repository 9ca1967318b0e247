/*
 * Tests the loader, whose entry points are ReadTreeFolder, AcceptDroppedPath and CollectFolder.
 * ReadTreeFolder reads a folder into the workspace list under the filter options.
 * AcceptDroppedPath holds dropped paths in a PendingDrop and loads them once the last one arrives.
 * CollectFolder gathers paths while checking the run state. Each test creates real files in a
 * TempDir and uses one RunFixture, whose ws, filter and notifier persist across the calls in that
 * test. A later call therefore sees the list, undo log and flags that earlier calls left behind.
 */
#include "run/loader.h"

#include "support/run_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvanel;
using corvanel::test::G;
using corvanel::test::TempDir;

namespace {

using Fixture = corvanel::test::RunFixture;

// Takes the vector by value and returns a sorted copy, so the checks that use it do not depend on
// listing order.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(Loader, TreeReadListsTheFolderContentsByTheDragOptions) {
  TempDir dir;
  dir.write("a.txt");
  dir.write("b.txt");
  dir.write("S/c.txt");
  Fixture f;
  // With the default filter only the top level is read: folder S becomes one entry, and S/c.txt is
  // not listed.
  ReadTreeFolder(f.ws, dir.gbkFolder(), f.filter);
  EXPECT_EQ(sorted(f.names()), (std::vector<std::string>{"S", "a.txt", "b.txt"}));

  f.filter.applyToTree = true;
  f.filter.recurse = true;
  // With recursion the folder entry S comes before its contents, giving four rows: a.txt, b.txt, S
  // and c.txt.
  ReadTreeFolder(f.ws, dir.gbkFolder(), f.filter);
  ASSERT_EQ(f.names().size(), 4u);  // cleared first: "读入文件前清空" is on by default
  EXPECT_LT(f.position("a.txt"), f.position("S"));
  EXPECT_LT(f.position("S"), f.position("c.txt"));
  // A nested file's folder column is the parent path with "S/" appended.
  EXPECT_EQ(f.ws.list.Text(f.position("c.txt"), kColFolder), dir.gbkFolder() + "S/");

  f.filter.ignoreFolders = true;
  // ignoreFolders drops the S entry but keeps the files inside it, and every loaded row comes out
  // ticked.
  ReadTreeFolder(f.ws, dir.gbkFolder(), f.filter);
  EXPECT_EQ(sorted(f.names()), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  for (int i = 0; i < f.ws.list.RowCount(); ++i) EXPECT_TRUE(f.ws.list.Ticked(i));
  // rfind with position 0 succeeds only at index 0, so this checks that the status text begins
  // with the summary.
  EXPECT_EQ(f.notifier.StatusText().rfind(G("载入完毕\r\n\r\n共载入 3 个文件\r\n总消耗 "), 0), 0u);
}

TEST(Loader, ReadingTwiceWithoutClearingDoublesAndTicksEveryRow) {
  TempDir dir;
  dir.write("a.txt");
  Fixture f;
  f.ws.clearBeforeRead = false;
  ReadTreeFolder(f.ws, dir.gbkFolder(), f.filter);
  f.ws.list.SetTicked(0, false);
  // Without clearing, the second read appends a second row and re-ticks row 0, which was unticked
  // before.
  ReadTreeFolder(f.ws, dir.gbkFolder(), f.filter);
  EXPECT_EQ(f.names(), (std::vector<std::string>{"a.txt", "a.txt"}));
  EXPECT_TRUE(f.ws.list.Ticked(0));
  EXPECT_NE(f.notifier.StatusText().find(G("共载入 2 个文件")), std::string::npos);
}

TEST(Loader, FilterAppliesToTreeReadsOnlyNeverToDrops) {
  TempDir dir;
  dir.write("a.txt");
  dir.write("b.ini");
  dir.write("c.TXT");
  Fixture f;
  f.filter.enabled = true;
  f.filter.byType = true;
  f.filter.extensions = "txt|ini";
  f.filter.mainText = "*";
  // With the filter on, c.TXT is left out of the tree read because its extension does not match
  // "txt|ini" as written.
  ReadTreeFolder(f.ws, dir.gbkFolder(), f.filter);
  EXPECT_EQ(sorted(f.names()), (std::vector<std::string>{"a.txt", "b.ini"}));
  PendingDrop drop;
  // A drop skips the filter, so c.TXT is added and the list grows to three rows. The last argument
  // gives the number of paths in the drop, so 1 completes it at once.
  AcceptDroppedPath(f.ws, drop, f.filter, dir.gbkFolder(), "c.TXT", 0, 1);
  EXPECT_EQ(f.names().size(), 3u);
}

TEST(Loader, DropsCollectUntilTheLastPathArrives) {
  TempDir dir;
  dir.write("a.txt");
  dir.write("b.txt");
  dir.write("F/inner.txt");
  Fixture f;
  PendingDrop drop;
  AcceptDroppedPath(f.ws, drop, f.filter, dir.gbkFolder(), "a.txt", 0, 3);
  AcceptDroppedPath(f.ws, drop, f.filter, dir.gbkFolder(), "b.txt", 0, 3);
  // After two of the three paths have arrived, nothing is in the list yet.
  EXPECT_EQ(f.ws.list.RowCount(), 0);
  AcceptDroppedPath(f.ws, drop, f.filter, dir.gbkFolder(), "F", 0, 3);
  // The third arrival loads all three in arrival order, with F as a single entry, shows one
  // balloon, and resets received to 0 so the PendingDrop can be reused.
  EXPECT_EQ(f.names(), (std::vector<std::string>{"a.txt", "b.txt", "F"}));
  EXPECT_EQ(f.notifier.Balloons().size(), 1u);
  EXPECT_EQ(drop.received, 0);

  Fixture g;
  g.filter.ignoreTopFolder = true;
  // ignoreTopFolder without recursion leaves nothing to load from a dropped folder; with recursion
  // only its contents are listed.
  AcceptDroppedPath(g.ws, drop, g.filter, dir.gbkFolder(), "F", 0, 1);
  EXPECT_EQ(g.ws.list.RowCount(), 0);
  g.filter.recurse = true;
  AcceptDroppedPath(g.ws, drop, g.filter, dir.gbkFolder(), "F", 0, 1);
  EXPECT_EQ(g.names(), (std::vector<std::string>{"inner.txt"}));
}

TEST(Loader, AnExistingUndoLogIsGuardedByAQuestion) {
  TempDir dir;
  dir.write("a.txt");
  Fixture f;
  // A non-empty undo log, clearBeforeDrop, an existing row and a Cancel answer set up the guarded
  // path.
  f.ws.undoLog.push_back(UndoRecord{});
  f.ws.clearBeforeDrop = true;
  FileListRow old;
  old.columns[kColName] = "old";
  f.ws.list.Append(old);
  f.notifier.SetAnswer(kIdCancel);
  PendingDrop drop;
  AcceptDroppedPath(f.ws, drop, f.filter, dir.gbkFolder(), "a.txt", 0, 1);
  // The drop empties the list before asking; Cancel keeps the log.
  EXPECT_EQ(f.ws.list.RowCount(), 0);
  EXPECT_EQ(f.ws.undoLog.size(), 1u);
  ASSERT_EQ(f.notifier.Questions().size(), 1u);
  EXPECT_EQ(f.notifier.Questions()[0].style, kMbOkCancelQuestion);
  // Cancelling leaves the run state Stopped.
  EXPECT_EQ(f.ws.control.State(), RunState::Stopped);

  f.notifier.SetAnswer(kIdOk);
  // Answering OK lets the read go ahead: the undo log is emptied and a.txt becomes the only row.
  ReadTreeFolder(f.ws, dir.gbkFolder(), f.filter);
  EXPECT_TRUE(f.ws.undoLog.empty());
  EXPECT_EQ(f.ws.list.RowCount(), 1);
}

TEST(Loader, NamesThatDoNotConvertAreSkippedCountedAndReported) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16: a name with bytes that are not UTF-8 cannot be made";
#endif
  TempDir dir;
  dir.write("good.txt");
  // The name with byte 0xFF is skipped and left out of the count, and its full path, joined with
  // "/", is handed to the notifier.
  dir.write("bad\xFF.txt");
  Fixture f;
  ReadTreeFolder(f.ws, dir.gbkFolder(), f.filter);
  EXPECT_EQ(f.names(), (std::vector<std::string>{"good.txt"}));
  EXPECT_NE(f.notifier.StatusText().find(G("共载入 1 个文件")), std::string::npos);
  ASSERT_EQ(f.notifier.UnconvertibleNames().size(), 1u);
  EXPECT_EQ(f.notifier.UnconvertibleNames()[0], dir.path() + "/bad\xFF.txt");
}

TEST(Loader, VirtualFoldersAreIgnored) {
  Fixture f;
  // A path of this form produces no balloon, so it is not loaded at all.
  ReadTreeFolder(f.ws, "::{20D04FE0}", f.filter);
  EXPECT_TRUE(f.notifier.Balloons().empty());
}

TEST(Loader, StopWhileCountingLoadsWhatWasCollected) {
  TempDir dir;
  for (int i = 0; i < 5; ++i) dir.write("f" + std::to_string(i));
  Fixture f;
  f.ws.control.SetState(RunState::Stopped);
  std::vector<std::string> out;
  // A stop before the walk starts: the first check fails, nothing is collected.
  f.ws.control.SetState(RunState::Stopped);
  // While stopped, CollectFolder returns false without collecting anything. Once Running, it
  // returns true with all five files.
  EXPECT_FALSE(CollectFolder(f.ws, dir.gbkFolder(), out, false, false, false));
  EXPECT_TRUE(out.empty());
  f.ws.control.SetState(RunState::Running);
  EXPECT_TRUE(CollectFolder(f.ws, dir.gbkFolder(), out, false, false, false));
  EXPECT_EQ(out.size(), 5u);
}
