/*
 * Runs renames end to end on real temporary folders: a RunFixture loads the folder into its
 * workspace, a panel's settings go through replace or ExecuteRun, and the test then checks the
 * files on disk, the run's counters, failure list and reasons, the notifier's balloons and status
 * text, and the undo log. Name splitting and the unsafe-name check are also tested on their own,
 * including two-byte names whose second byte equals a separator. Some cases depend on the platform
 * and are skipped on Windows. One test pauses and stops a run from a second thread through the
 * workspace's run control.
 */
#include "run/rename_run.h"

#include "engine/names.h"
#include "engine/replace_panel.h"
#include "media/media_panel.h"
#include "media/tag_bytes.h"
#include "run/loader.h"
#include "run/panel_registry.h"
#include "support/run_fixture.h"
#include "run/undo.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace corvanel;
using corvanel::test::G;
using corvanel::test::TempDir;

namespace {

using Fixture = corvanel::test::RunFixture;

// Sets only source and target, so every other field keeps ReplaceSettings' defaults. Later tests
// switch wholeName off explicitly, so these settings replace within the whole name.
ReplaceSettings wholeName(std::string from, std::string to) {
  ReplaceSettings s;
  s.source = std::move(from);
  s.target = std::move(to);
  return s;
}

}  // namespace

TEST(SplitFileName, SplitsAtTheLastDot) {
  struct Case {
    const char* name;
    bool ok;
    const char* main;
    const char* ext;
  };
  // Cases: the split is at the last dot, a leading dot gives an empty main name, a trailing dot or
  // no dot gives an empty extension, and a folder part is dropped. An empty name and a name ending
  // in "/" fail.
  const Case cases[] = {
      {"archive.tar.gz", true, "archive.tar", "gz"},
      {".htaccess", true, "", "htaccess"},
      {"notes.", true, "notes", ""},
      {"README", true, "README", ""},
      {"dir/x.txt", true, "x", "txt"},
      {"", false, "", ""},
      {"dir/", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string main, ext;
    // Main name and extension are compared only when the split succeeds; the test sets no rule for
    // them after a failure.
    EXPECT_EQ(SplitFileName(c.name, main, ext), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(main, c.main) << c.name;
      EXPECT_EQ(ext, c.ext) << c.name;
    }
  }
}

// 乗 is 81 5C and 淺 9C 5C: their second byte is "\\"; 亅 is 81 7C, a "|". Only whole
// characters count as separators or forbidden characters.
TEST(Names, SeparatorAndForbiddenCharactersAreWholeCharacters) {
  std::string main, ext;
  ASSERT_TRUE(SplitFileName(G("乗車文件.txt"), main, ext));
  EXPECT_EQ(main, G("乗車文件"));
  EXPECT_EQ(ext, "txt");
  ASSERT_TRUE(SplitFileName(G("目录/淺水灣文件.txt"), main, ext));
  EXPECT_EQ(main, G("淺水灣文件"));
  // Expected 3 is the second "/": the first "/" is at 0 and the two bytes of 甲 fill 1 and 2. The
  // "\\" byte inside 淺 is not counted as a separator.
  EXPECT_EQ(FindLastSeparator(G("/甲/淺")), 3u);
  EXPECT_EQ(FindLastSeparator(G("淺")), std::string_view::npos);

#ifdef _WIN32
  const bool forbiddenHere = true;
#else
  const bool forbiddenHere = false;
#endif
  struct Case {
    const char* name;
    bool unsafe;
  };
  // "/", "..", and the empty name are unsafe everywhere; the characters in the last rows are
  // unsafe only where forbiddenHere is true.
  const Case cases[] = {
      {"乗車文件.txt", false}, {"淺水灣文件.txt", false}, {"亅.txt", false},
      {"a/b.txt", true},      {"..", true},            {"", true},
      {"a\\b.txt", forbiddenHere}, {"a|b", forbiddenHere}, {"a:b", forbiddenHere},
      {"a*b", forbiddenHere},   {"a?b", forbiddenHere},   {"a\"b", forbiddenHere},
      {"a<b>", forbiddenHere},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUnsafeName(G(c.name)), c.unsafe) << c.name;
  // A NUL inside a name makes it unsafe. The length 3 is given explicitly so the string keeps its
  // NUL.
  EXPECT_TRUE(IsUnsafeName(std::string("a\0b", 3)));
}

TEST(RenameRun, NamesWhoseSecondBytesLookLikeSeparatorsRenameAndUndo) {
  TempDir dir;
  const std::string names[] = {"乗車文件.txt", "淺水灣文件.txt", "亅文件.txt", "𠀀文件.txt"};
  // Each file holds its own name as content, so after the rename the content shows which original
  // file reached each new name.
  for (const auto& name : names) dir.write(name, name);
  Fixture f;
  f.load(dir);
  ASSERT_EQ(f.ws.list.RowCount(), 4);
  ReplaceSettings s = wholeName(G("文件"), G("档案"));
  f.replace(RunMode::Rename, s);
  EXPECT_EQ(f.ws.run.failureCount, 0);
  for (const auto& name : names) {
    std::string renamed = name;
    renamed.replace(renamed.find("文件"), std::string("文件").size(), "档案");
    EXPECT_FALSE(dir.exists(name)) << name;
    EXPECT_EQ(dir.read(renamed), name) << renamed;
  }
  // Undo must put every original name back, and the content check shows each file went back to its
  // own name.
  EXPECT_TRUE(UndoLastRun(f.ws).done);
  for (const auto& name : names) EXPECT_EQ(dir.read(name), name) << name;
}

TEST(RenameRun, SummaryTextIsExact) {
  RenameRun run;
  run.mode = RunMode::Rename;
  run.processedCount = 3;
  run.failureCount = 1;
  run.failureList = "\r\nb.txt";
  run.elapsed = 1500;
  // 1500 ms prints as 1.5 秒, and the average is 1500 / 3 = 500 ms. The failure list is appended
  // exactly as stored, with its leading "\r\n".
  EXPECT_EQ(RunSummary(run, 3),
            G("更名完毕\r\n3 个文件参与执行\r\n总耗时 1.5 秒\r\n平均单文件耗时 500 毫秒\r\n"
              "其中更名失败 1 条\r\n失败列表:\r\n\r\nb.txt"));
  run.mode = RunMode::Preview;
  run.processedCount = 0;
  run.elapsed = 16;
  // 16 ms stays in milliseconds. The average divides by the count passed in, 16 / 2 = 8, and not
  // by processedCount, which is 0. With nothing processed, the reason text follows.
  EXPECT_EQ(RunSummary(run, 2),
            G("预览完毕\r\n0 个文件参与执行\r\n总耗时 16 毫秒\r\n平均单文件耗时 8 毫秒\r\n"
              "\r\n0 个文件产生的原因：因为所有的欲更改为的文件名\r\n和原文件名相同或为空。因此无效的更名不予计数。"));
}

TEST(RenameRun, RefusalsBeforeTheRunLeaveTheUndoLog) {
  Fixture f;
  // A placeholder record shows whether each refusal below leaves the undo log alone.
  f.ws.undoLog.push_back(UndoRecord{});
  auto r = f.replace(RunMode::Rename, wholeName("a", "b"));
  // With nothing loaded, the run stops at EmptyList and shows a popup rather than a balloon.
  EXPECT_EQ(r.outcome, RunOutcome::EmptyList);
  ASSERT_EQ(f.notifier.Popups().size(), 1u);
  EXPECT_EQ(f.notifier.Popups()[0].title, G("尚未载入文件名"));

  TempDir dir;
  dir.write("a.txt");
  f.load(dir);
  f.ws.undoLog.push_back(UndoRecord{});
  // A page with no panel and no settings gives NoPanel, and the undo log still holds its one
  // record.
  r = ExecuteRun(f.ws, RunMode::Rename, kPageFilter, nullptr);
  EXPECT_EQ(r.outcome, RunOutcome::NoPanel);
  EXPECT_EQ(f.notifier.Balloons().back().title, G("尚未指定更名类型"));
  EXPECT_EQ(f.ws.undoLog.size(), 1u);

  // A panel that refuses has already discarded the log.
  r = f.replace(RunMode::Rename, wholeName("", "x"));
  // An empty source is refused with a warning balloon. Unlike the two refusals above, this one
  // leaves the log empty and control back at Stopped.
  EXPECT_EQ(r.outcome, RunOutcome::Refused);
  EXPECT_EQ(f.notifier.Balloons().back().text, G("错误信息：替换源不能为空"));
  EXPECT_EQ(f.notifier.Balloons().back().icon, BalloonIcon::Warning);
  EXPECT_TRUE(f.ws.undoLog.empty());
  EXPECT_EQ(f.ws.control.State(), RunState::Stopped);
}

TEST(RenameRun, UnchangedNamesAreNotCountedInRenameModeButAreInPreview) {
  TempDir dir;
  dir.write("a.txt");
  dir.write("b.txt");
  Fixture f;
  f.load(dir);
  // "zzz" matches nothing. In Rename mode no row counts, and the status text explains the zero.
  f.replace(RunMode::Rename, wholeName("zzz", "y"));
  EXPECT_EQ(f.ws.run.processedCount, 0);
  EXPECT_NE(f.notifier.StatusText().find(G("0 个文件产生的原因")), std::string::npos);
  // Preview counts both rows even though no name changes, and writes no undo records.
  f.replace(RunMode::Preview, wholeName("zzz", "y"));
  EXPECT_EQ(f.ws.run.processedCount, 2);
  EXPECT_TRUE(f.ws.undoLog.empty());
  EXPECT_EQ(f.notifier.Balloons().back().title, G("任务已经完成"));
}

TEST(RenameRun, SameNewNameTwiceFailsTheSecondAndKeepsItsContent) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names ignore letter case: q.txt and Q.txt cannot share a folder";
#endif
  TempDir dir;
  dir.write("q.txt", "lower");
  dir.write("Q.txt", "upper");
  Fixture f;
  f.load(dir);
  f.replace(RunMode::Rename, wholeName("q", "y"));  // case ignored: both want y.txt
  // Both rows count as processed. The second fails with Exists because y.txt is there by then, and
  // the first file is not replaced.
  EXPECT_EQ(f.ws.run.processedCount, 2);
  EXPECT_EQ(f.ws.run.failureCount, 1);
  // The first row was renamed; the second kept its name.
  EXPECT_EQ(f.ws.list.Text(0, kColName), "y.txt");
  // Load order decides which of the two came first, so the expected names are worked out from the
  // list rather than fixed.
  const std::string second = f.ws.list.Text(1, kColName);
  const std::string first = second == "q.txt" ? "Q.txt" : "q.txt";
  EXPECT_EQ(f.ws.run.failureList, "\r\n" + second);
  EXPECT_EQ(f.ws.run.failureReasons, std::vector<platform::Reason>{platform::Reason::Exists});
  EXPECT_EQ(dir.read("y.txt"), first == "q.txt" ? "lower" : "upper");
  EXPECT_TRUE(dir.exists(second));
  // Only the one rename that succeeded is logged for undo.
  EXPECT_EQ(f.ws.undoLog.size(), 1u);
}

TEST(RenameRun, NamesThatWouldMoveTheFileFailAndMoveNothing) {
  TempDir dir;
  dir.write("a.txt", "x");
  dir.mkdir("sub");
  Fixture f;
  f.load(dir);
  // Each target would take the file out of its folder: into sub, to the parent, or onto the folder
  // itself. Each is refused as UnsafeName before anything moves.
  for (const char* bad : {"sub/a.txt", "..", "."}) {
    // The row's exact displayed name is the source, so the whole name is replaced by the bad text.
    f.replace(RunMode::Rename, wholeName(f.ws.list.Text(f.rowOf("a.txt"), kColName), bad));
    EXPECT_EQ(f.ws.run.failureCount, 1) << bad;
    EXPECT_EQ(f.ws.run.failureReasons, std::vector<platform::Reason>{platform::Reason::UnsafeName}) << bad;
    EXPECT_TRUE(dir.exists("a.txt")) << bad;
    EXPECT_FALSE(dir.exists("sub/a.txt")) << bad;
  }
}

TEST(RenameRun, FailuresKeepTheirReason) {
  TempDir dir;
  dir.write("gone.txt");
  dir.write("long.txt");
  dir.write("taken.txt");
  dir.write("taken.md");
  Fixture f;
  f.load(dir);
  // Removing after the load leaves a row in the list with no file behind it.
  std::filesystem::remove(dir.path() + "/gone.txt");  // gone since the load
  struct Case {
    const char* from;
    std::string to;
    platform::Reason reason;
  };
  // Cases: a vanished file gives Missing, a 300-character name gives TooLong, and a target that
  // already exists gives Exists.
  const Case cases[] = {
      {"gone.txt", "g2.txt", platform::Reason::Missing},
      {"long.txt", std::string(300, 'n'), platform::Reason::TooLong},
      {"taken.txt", "taken.md", platform::Reason::Exists},
  };
  for (const auto& c : cases) {
    f.replace(RunMode::Rename, wholeName(c.from, c.to));
    // An exact match with a single entry shows that each run starts with its failure list and
    // reasons empty.
    EXPECT_EQ(f.ws.run.failureList, "\r\n" + std::string(c.from));
    EXPECT_EQ(f.ws.run.failureReasons, std::vector<platform::Reason>{c.reason}) << c.from;
  }
}

// A tag write that fails says why through the run, however deep in the rewrite it failed;
// the file stays as it was.
TEST(RenameRun, TagWriteFailuresKeepTheirReason) {
  struct Case {
    const char* what;
    std::function<void(const TempDir& dir, const TempDir& elsewhere)> spoil;  // after the load
    platform::Reason reason;
  };
  const Case cases[] = {
      {"hard-linked",
       [](const TempDir& dir, const TempDir& elsewhere) {
         // A second link in another folder gives the file two names, which the tag writer reports
         // as HardLinked.
         std::filesystem::create_hard_link(dir.path() + "/a.mp3", elsewhere.path() + "/b.mp3");
       },
       platform::Reason::HardLinked},
      {"read-only", [](const TempDir& dir, const TempDir&) { ::chmod((dir.path() + "/a.mp3").c_str(), 0444); },
       platform::Reason::Permission},
      {"removed", [](const TempDir& dir, const TempDir&) { std::filesystem::remove(dir.path() + "/a.mp3"); },
       platform::Reason::Missing},
  };
  for (const auto& c : cases) {
#ifdef _WIN32
    // On Windows only the removed case runs.
    if (std::string(c.what) != "removed") continue;  // POSIX links and permission bits
#endif
    TempDir dir, elsewhere;
    dir.write("a.mp3", test::Audio(100));
    Fixture f;
    f.load(dir);
    c.spoil(dir, elsewhere);
    auto settings = PanelTable()[kPageMedia].makeSettings();
    auto& media = *settings->As<MediaSettings>();
    // Only tag-to-tag writing is on, with the first v2 field ticked and given "Title", so the run
    // rewrites tags and names nothing.
    media.tagToName = false;
    media.tagToTag = true;
    media.writeChecksV2[0] = true;
    media.writeValuesV2[0] = "Title";
    ExecuteRun(f.ws, RunMode::Rename, kPageMedia, settings.get());
    EXPECT_EQ(f.ws.run.failureList, "\r\na.mp3") << c.what;
    EXPECT_EQ(f.ws.run.failureReasons, std::vector<platform::Reason>{c.reason}) << c.what;
    // A removed file has nothing left to read. Otherwise its bytes must equal the original audio
    // exactly.
    if (dir.exists("a.mp3")) {
      EXPECT_EQ(dir.read("a.mp3"), test::Audio(100)) << c.what;
    }
  }
}

TEST(RenameRun, FolderNamesAreNotSplitAndEmptyMainNamesAreNotApplied) {
  TempDir dir;
  dir.mkdir("my.photos");
  dir.write("my.photos2");
  dir.write(".htaccess");
  Fixture f;
  f.load(dir);
  ReplaceSettings ext;
  ext.wholeName = false;
  ext.extOnly = true;
  ext.source = "photos";
  ext.target = "pics";
  f.replace(RunMode::Preview, ext);
  // my.photos is a folder, so its name is not split and the extension-only rule leaves it whole.
  // The file my.photos2 has extension photos2 and becomes my.pics2.
  EXPECT_EQ(f.ws.list.Text(f.rowOf("my.photos"), kColPreview), "my.photos");
  EXPECT_EQ(f.ws.list.Text(f.rowOf("my.photos2"), kColPreview), "my.pics2");
  ext.source = "htaccess";
  f.replace(RunMode::Preview, ext);
  // .htaccess has an empty main name and extension htaccess. The preview shows .pics, but the
  // rename below does not apply it, so the file stays and nothing counts.
  EXPECT_EQ(f.ws.list.Text(f.rowOf(".htaccess"), kColPreview), ".pics");
  f.replace(RunMode::Rename, ext);
  EXPECT_TRUE(dir.exists(".htaccess"));
  EXPECT_EQ(f.ws.run.processedCount, 0);
}

// A name ending with "." splits into its main name and an empty extension; a rule that
// leaves the name as it is must not drop the dot.
TEST(RenameRun, UnchangedNameEndingWithADotIsLeftAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows drops the trailing dot when the fixture creates keep. and notes.";
#endif
  TempDir dir;
  dir.write("notes.");
  dir.write("keep.");
  Fixture f;
  f.load(dir);
  ReplaceSettings mainOnly = wholeName("zzz", "y");
  mainOnly.wholeName = false;
  mainOnly.mainOnly = true;
  // "zzz" matches no main name, so neither file may lose its trailing dot, either on disk or in
  // the preview below.
  f.replace(RunMode::Rename, mainOnly);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"keep.", "notes."}));
  EXPECT_EQ(f.ws.run.processedCount, 0);
  f.replace(RunMode::Preview, mainOnly);
  EXPECT_EQ(f.ws.list.Text(f.rowOf("notes."), kColPreview), "notes.");
  // A rule that does change the main name still gives main name + empty extension.
  mainOnly.source = "notes";
  mainOnly.target = "memo";
  f.replace(RunMode::Rename, mainOnly);
  // notes. becomes memo with no dot, because the extension after the split is empty.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"keep.", "memo"}));
}

TEST(RenameRun, UntickedRowsAreLeftAlone) {
  TempDir dir;
  dir.write("a.txt");
  dir.write("b.txt");
  Fixture f;
  f.load(dir);
  // a.txt matches ".txt" too, so only its unticked row keeps it from becoming a.md.
  f.ws.list.SetTicked(f.rowOf("a.txt"), false);
  f.replace(RunMode::Rename, wholeName(".txt", ".md"));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.txt", "b.md"}));
}

TEST(RenameRun, PauseAndStopFromAnotherThread) {
  TempDir dir;
  for (int i = 0; i < 50; ++i) dir.write("f" + std::to_string(i) + ".txt");
  Fixture f;
  f.load(dir);
  // paused is set by the balloon callback when the pause balloon appears. pauseRequested releases
  // the hook that holds the first processed entry.
  std::atomic<bool> paused{false};
  std::atomic<bool> pauseRequested{false};
  f.notifier.OnBalloon([&](const RecordingNotifier::Balloon& b) {
    if (b.title == G("已暂停")) paused = true;
  });
  // The first processed entry waits until the other thread has pressed pause.
  f.ws.onProcessed = [&](const std::string&, const std::string&, bool) {
    while (!pauseRequested) std::this_thread::yield();
  };
  // The run goes on a worker thread while the main thread spins until control reports Running, so
  // the pause cannot come before the run has started.
  std::thread worker([&] { f.replace(RunMode::Rename, wholeName(".txt", ".md")); });
  while (f.ws.control.State() != RunState::Running) std::this_thread::yield();
  // Paused is set before the hook is released, so the run sees the pause right after its first
  // entry.
  f.ws.control.SetState(RunState::Paused);
  pauseRequested = true;
  // Waits up to 1000 × 2 ms = 2 s for the pause balloon.
  for (int i = 0; i < 1000 && !paused; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(paused);
  EXPECT_EQ(f.notifier.Balloons().back().text, G("您已暂停了更名操作。\r\n您现在可以做的就是继续或者停止。"));
  const int doneWhilePaused = f.ws.run.processedCount;
  // 30 ms with no change in the count shows the paused run is not processing.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(f.ws.run.processedCount, doneWhilePaused);
  // Stopping while paused ends the run: the count stays where the pause left it, below all 50
  // files, and the final balloon says the task is done.
  f.ws.control.SetState(RunState::Stopped);  // stop while paused
  worker.join();
  EXPECT_GE(f.notifier.ClearCount(), 1);
  EXPECT_EQ(f.ws.run.processedCount, doneWhilePaused);
  EXPECT_LT(f.ws.run.processedCount, 50);
  EXPECT_EQ(f.notifier.Balloons().back().title, G("任务已经完成"));
  // One undo record for each processed row.
  EXPECT_EQ(static_cast<int>(f.ws.undoLog.size()), f.ws.run.processedCount);
}
