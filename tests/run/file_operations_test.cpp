/*
 * Tests the file operations run on selected list rows (copy, move, delete, shortcut, open and
 * locate) through RunFileOperation. A scripted desktop answers the folder picker and records what
 * is opened and shown, and a recording notifier keeps balloons, questions and status text. Each
 * test writes files into a temporary folder, then loads and sorts them by name so that row indices
 * follow name order, and runs an operation on a list of row indices. Results are checked on disk,
 * in the list rows, in the summary text (matched as a pattern because durations vary) and in the
 * settings file that keeps the last folder. The FileTree tests call the platform copy, move and
 * remove helpers directly, one of them on a small tmpfs when mounting is allowed.
 */
#include "run/file_operations.h"

#include "platform/file_tree.h"
#include "filelist/row_order.h"
#include "run/loader.h"
#include "support/outcome.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <regex>

namespace corvanel {
namespace {

namespace fs = std::filesystem;
using test::G;
using test::TempDir;
using test::U;

// The desktop of the operations: a folder picker that answers with a fixed folder, and a
// record of what was opened and shown.
struct TestDesktop final : FileOperationDesktop {
  // The answer PickFolder gives; clearing it makes the picker act as cancelled, which the
  // no-folder test relies on.
  std::string folder;  // GBK; empty = cancel
  // pickedTitles and picks record each picker call's title and start folder; opened and shown
  // record each Open and ShowItem path, in call order.
  std::vector<std::string> pickedTitles, picks, opened, shown;
  // What ShowItem reports; false makes Locate fall back to opening the folder.
  bool fileManager = true;
  // One entry per SetListEnabled call: a run is expected to disable the list and then enable it
  // again, giving {false, true}.
  std::vector<bool> listEnabled;
  std::string PickFolder(const std::string& title, const std::string& start) override {
    pickedTitles.push_back(title);
    picks.push_back(start);
    return folder;
  }
  bool Open(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  bool ShowItem(const std::string& path) override {
    shown.push_back(path);
    return fileManager;
  }
  void SetListEnabled(bool enabled) override { listEnabled.push_back(enabled); }
};

struct Fixture {
  TempDir files, target, home;
  RecordingNotifier notifier;
  Workspace ws{notifier};
  TestDesktop desktop;
  // The settings file lives in its own temporary home, so no last folder is stored when a test
  // begins.
  platform::SettingsFile settings{home.path() + "/Corvanel.ini"};

  // Every picker call answers with the target folder unless a test changes it.
  Fixture() { desktop.folder = target.gbkFolder(); }
  // Loads the files in the order of their names.
  void load() {
    ReadTreeFolder(ws, files.gbkFolder(), FilterSettings{});
    // Sorting by name makes row i the i-th name, so the row lists passed to run pick known files.
    SortRows(ws.list, kColName, false);
  }
  FileOperationResult run(FileOperation op, std::vector<int> rows) {
    // "/program/" is where the picker starts while no last folder is stored, as the picker test
    // checks.
    return RunFileOperation(ws, op, rows, desktop, settings, "/program/");
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // Names are converted from GBK so they compare with plain UTF-8 literals.
    for (int i = 0; i < ws.list.RowCount(); ++i) out.push_back(U(ws.list.Text(i, kColName)));
    return out;
  }
};

// The whole summary, durations standing for any duration text.
void expectSummary(const std::string& gbk, const std::string& pattern) {
  // One duration: a decimal number and one of the unit words the summary uses.
  const std::string d = "[0-9.]+ (毫秒|秒|分|时)";
  std::string expanded;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Each "{D}" is swapped for the duration pattern; i moves two more so the loop's own step
    // skips past the closing brace. For example "总耗时 {D}\r\n" becomes "总耗时 " followed by the
    // duration pattern and CR LF.
    if (pattern.compare(i, 3, "{D}") == 0) {
      expanded += d;
      i += 2;
    } else if (std::string("\\^$.|?*+()[]{}").find(pattern[i]) != std::string::npos) {
      expanded += '\\';
      expanded += pattern[i];
    } else {
      expanded += pattern[i];
    }
  }
  // regex_match must cover the whole converted summary, so a missing or extra line fails the test.
  EXPECT_TRUE(std::regex_match(U(gbk), std::regex(expanded))) << U(gbk);
}

TEST(FileOperations, CopiesTheSelectedRowsAndLeavesTheListAlone) {
  Fixture f;
  for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt"}) f.files.write(n, n);
  f.load();
  const auto before = f.names();
  // After the name sort rows 0, 1 and 3 are a, b and d; c.txt is left out.
  const auto r = f.run(FileOperation::Copy, {0, 1, 3});
  EXPECT_TRUE(r.ran);
  EXPECT_EQ(f.target.list(), (std::vector<std::string>{"a.txt", "b.txt", "d.txt"}));
  EXPECT_EQ(f.target.read("d.txt"), "d.txt");
  EXPECT_EQ(f.files.list().size(), 4u);
  EXPECT_EQ(f.names(), before);
  // A copy leaves the folder column at the source; only a move rewrites it.
  EXPECT_EQ(U(f.ws.list.Text(0, kColFolder)), f.files.path() + "/");
  expectSummary(r.summary, "复制所选择的文件或目录执行完毕\r\n3 个文件参与执行\r\n总耗时 {D}\r\n平均单文件耗时 {D}\r\n");
  ASSERT_FALSE(f.notifier.Balloons().empty());
  EXPECT_EQ(U(f.notifier.Balloons().back().title), "操作完毕");
  EXPECT_EQ(f.notifier.Balloons().back().text, r.summary);
  EXPECT_EQ(f.notifier.StatusText(), r.summary);
  EXPECT_EQ(f.desktop.pickedTitles, std::vector<std::string>{G("复制所选择的文件或目录")});
  EXPECT_EQ(f.desktop.listEnabled, (std::vector<bool>{false, true}));
}

TEST(FileOperations, TheFolderPickerStartsWhereItWasLeft) {
  Fixture f;
  f.files.write("a.txt");
  f.load();
  // No folder is stored yet, so the picker starts at the program folder given in run.
  f.run(FileOperation::Copy, {0});
  EXPECT_EQ(f.desktop.picks.front(), "/program/");
  // The picker now answers without a trailing slash: the stored last folder keeps that form, while
  // the next start folder gets the slash added.
  f.desktop.folder = G(f.target.path());  // without the trailing slash
  // The first run's copy is removed so the second copy does not fail on an existing name.
  fs::remove(f.target.path() + "/a.txt");
  const auto r = f.run(FileOperation::Copy, {0});
  EXPECT_EQ(r.failures, 0);
  EXPECT_EQ(f.desktop.picks.back(), G(f.target.path() + "/"));
  EXPECT_EQ(f.settings.ReadString(G("文件操作"), G("最后目录"), ""), G(f.target.path()));
}

TEST(FileOperations, DeletesExactlyTheSelectedFilesAndRows) {
  Fixture f;
  for (const char* n : {"1.txt", "2.txt", "3.txt", "4.txt"}) f.files.write(n);
  f.load();
  const auto r = f.run(FileOperation::Delete, {0, 2});
  EXPECT_EQ(r.failures, 0);
  EXPECT_EQ(f.files.list(), (std::vector<std::string>{"2.txt", "4.txt"}));
  EXPECT_EQ(f.names(), (std::vector<std::string>{"2.txt", "4.txt"}));
  ASSERT_EQ(f.notifier.Questions().size(), 1u);
  EXPECT_EQ(U(f.notifier.Questions()[0].text), "确定要删除所选择的文件或目录吗？");
  EXPECT_EQ(f.notifier.Questions()[0].style, kMbOkCancelQuestion);
  expectSummary(r.summary, "删除所选择的文件或目录执行完毕\r\n2 个文件参与执行\r\n总耗时 {D}\r\n平均单文件耗时 {D}\r\n");
}

TEST(FileOperations, NothingHappensWithoutSelectionConfirmationOrFolder) {
  Fixture f;
  f.files.write("a.txt");
  f.load();
  // Loading shows balloons of its own; counting from here isolates what the operations add.
  const std::size_t loadBalloons = f.notifier.Balloons().size();
  EXPECT_FALSE(f.run(FileOperation::Delete, {}).ran);
  ASSERT_EQ(f.notifier.Balloons().size(), loadBalloons + 1);
  EXPECT_EQ(U(f.notifier.Balloons().back().title), "尚未选择文件");
  EXPECT_EQ(U(f.notifier.Balloons().back().text), "您尚未选择文件，因此不能操作！");
  EXPECT_EQ(f.notifier.Balloons().back().icon, BalloonIcon::Information);
  // Cancel answers the delete question, so nothing runs and no summary balloon appears.
  f.notifier.SetAnswer(kIdCancel);
  EXPECT_FALSE(f.run(FileOperation::Delete, {0}).ran);
  // An empty picker answer counts as cancelled: the move does nothing and stores no last folder.
  f.desktop.folder.clear();
  EXPECT_FALSE(f.run(FileOperation::Move, {0}).ran);
  EXPECT_EQ(f.files.list(), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(f.notifier.Balloons().size(), loadBalloons + 1);
  EXPECT_EQ(f.notifier.StatusText().find(G("执行完毕")), std::string::npos);
  EXPECT_EQ(f.settings.ReadString(G("文件操作"), G("最后目录"), "none"), "none");
}

TEST(FileOperations, AMoveRewritesTheFolderColumnAndNeverReplaces) {
  Fixture f;
  f.files.write("a.txt", "moved");
  f.files.write("b.txt", "mine");
  f.target.write("b.txt", "theirs");
  f.load();
  // b.txt already exists at the target with other content, so its move fails and both copies stay
  // as they were.
  const auto r = f.run(FileOperation::Move, {0, 1});
  EXPECT_EQ(f.target.read("a.txt"), "moved");
  EXPECT_EQ(f.target.read("b.txt"), "theirs");
  EXPECT_EQ(f.files.list(), std::vector<std::string>{"b.txt"});
  // The rows keep their order; only row 0's folder column follows its file to the target.
  EXPECT_EQ(f.names(), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(U(f.ws.list.Text(0, kColFolder)), f.target.path() + "/");
  EXPECT_EQ(U(f.ws.list.Text(1, kColFolder)), f.files.path() + "/");
  expectSummary(r.summary, "移动所选择的文件或目录执行完毕\r\n2 个文件参与执行\r\n总耗时 {D}\r\n平均单文件耗时 {D}\r\n"
                           "其中操作失败 1 条\r\n失败列表:\r\nb.txt");
  // Into the folder it is in: fails like any other move onto an existing name.
  f.desktop.folder = f.files.gbkFolder();
  // Moving b.txt into its own folder targets its own existing name, so it counts as one failure
  // and the file stays.
  EXPECT_EQ(f.run(FileOperation::Move, {1}).failures, 1);
  EXPECT_EQ(f.files.read("b.txt"), "mine");
}

TEST(FileOperations, AfterAPreviewRunAFailedCopyIsCountedButNotListed) {
  Fixture f;
  f.files.write("a.txt");
  f.files.write("b.txt");
  f.target.write("a.txt", "existing");
  f.load();
  // With the last run mode set to Preview, the failed copy of a.txt is counted in failures while
  // the summary carries no failure lines.
  f.ws.run.mode = RunMode::Preview;
  const auto r = f.run(FileOperation::Copy, {0, 1});
  EXPECT_EQ(r.failures, 1);
  EXPECT_EQ(f.target.read("a.txt"), "existing");
  expectSummary(r.summary, "复制所选择的文件或目录执行完毕\r\n2 个文件参与执行\r\n总耗时 {D}\r\n平均单文件耗时 {D}\r\n");
}

TEST(FileOperations, ShortcutsAreLinksNamedWithoutTheExtension) {
#ifdef _WIN32
  GTEST_SKIP() << "the shortcuts are symbolic links, which need a privilege on Windows and are not made by Wine";
#else
  Fixture f;
  f.files.write("report.final.doc", "doc");
  f.files.write("README", "readme");
  f.files.mkdir("photos.2024");
  f.load();
  // Sorted by name the rows are README, photos.2024 and report.final.doc; each shortcut name drops
  // only the last extension, and README, having none, keeps its whole name.
  const auto r = f.run(FileOperation::Shortcut, {0, 1, 2});
  EXPECT_EQ(r.failures, 0);
  EXPECT_EQ(f.target.list(), (std::vector<std::string>{"README.lnk", "photos.lnk", "report.final.lnk"}));
  EXPECT_EQ(fs::read_symlink(f.target.path() + "/report.final.lnk"), f.files.path() + "/report.final.doc");
  // Reading through the link gives the source's content, showing the shortcut is a link to the
  // file.
  EXPECT_EQ(f.target.read("README.lnk"), "readme");
  // The last extension is replaced even when it is lnk in another case, giving lowercase .lnk; in
  // a.lnk.txt only .txt is dropped.
  EXPECT_EQ(ShortcutPath("/t/", G("x.LNK")), "/t/x.lnk");
  EXPECT_EQ(ShortcutPath("/t/", G("a.lnk.txt")), "/t/a.lnk");
  // An existing shortcut is not replaced.
  expectSummary(f.run(FileOperation::Shortcut, {1}).summary,
                "创建所选择的文件或目录的快捷方式执行完毕\r\n1 个文件参与执行\r\n总耗时 {D}\r\n平均单文件耗时 {D}\r\n"
                "其中操作失败 1 条\r\n失败列表:\r\nREADME");
#endif
}

TEST(FileOperations, OpenAndLocate) {
  Fixture f;
  f.files.write("a.txt");
  f.files.write("b.txt");
  f.load();
  const std::string a = f.files.gbkFolder() + "a.txt";
  // Open is called once per selected row, with the file's full GBK path.
  f.run(FileOperation::Open, {0, 1});
  EXPECT_EQ(f.desktop.opened, (std::vector<std::string>{a, f.files.gbkFolder() + "b.txt"}));
  f.desktop.opened.clear();
  f.run(FileOperation::Locate, {0});
  // LocateParent shows the row's folder rather than the file.
  f.run(FileOperation::LocateParent, {0});
  EXPECT_EQ(f.desktop.shown, (std::vector<std::string>{a, f.files.gbkFolder()}));
  EXPECT_TRUE(f.desktop.opened.empty());
  // Without a file manager the folder is opened instead.
  f.desktop.fileManager = false;
  // ShowItem now reports no file manager, so the folder holding the file is opened instead.
  const auto r = f.run(FileOperation::Locate, {0});
  EXPECT_EQ(f.desktop.opened, std::vector<std::string>{f.files.gbkFolder()});
  expectSummary(r.summary, "定位文件执行完毕\r\n1 个文件参与执行\r\n总耗时 {D}\r\n平均单文件耗时 {D}\r\n");
}

TEST(FileTree, DeletingAFolderNeverFollowsItsLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows and are not made by Wine";
#else
  TempDir dir, outside;
  outside.write("keep.txt", "keep");
  dir.write("tree/sub/file.txt", "x");
  // A link to a folder outside the tree and, below, a link to a file outside it: removing the tree
  // must remove the links themselves and leave keep.txt.
  fs::create_directory_symlink(outside.path(), dir.path() + "/tree/sub/link");
  fs::create_symlink(outside.path() + "/keep.txt", dir.path() + "/tree/filelink");
  EXPECT_EQ(test::Outcome(platform::RemoveEntry(dir.gbkFolder() + "tree")), test::kSucceeded);
  EXPECT_FALSE(dir.exists("tree"));
  EXPECT_EQ(outside.read("keep.txt"), "keep");
  // A link to a folder is removed as a link.
  fs::create_directory_symlink(outside.path(), dir.path() + "/dirlink");
  EXPECT_EQ(test::Outcome(platform::RemoveEntry(dir.gbkFolder() + "dirlink")), test::kSucceeded);
  EXPECT_EQ(outside.list(), std::vector<std::string>{"keep.txt"});
#endif
}

TEST(FileTree, CopyingAFolderCopiesItsWholeTree) {
#ifdef _WIN32
  GTEST_SKIP() << "the tree holds a symbolic link, which needs a privilege on Windows and is not made by Wine";
#else
  TempDir dir, target;
  dir.write("tree/a.txt", "a");
  dir.write("tree/sub/deep/b.txt", "b");
  // A relative link: the copy must keep it as a link with the same target text rather than copy
  // a.txt's content.
  fs::create_symlink("a.txt", dir.path() + "/tree/link");
  EXPECT_EQ(test::Outcome(platform::CopyEntry(dir.gbkFolder() + "tree", target.gbkFolder() + "tree")), test::kSucceeded);
  EXPECT_EQ(target.read("tree/a.txt"), "a");
  EXPECT_EQ(target.read("tree/sub/deep/b.txt"), "b");
  EXPECT_EQ(fs::read_symlink(target.path() + "/tree/link"), "a.txt");
  // Nothing at the target is replaced, not even by a part of the tree.
  target.write("tree2/a.txt", "other");
  EXPECT_EQ(test::Outcome(platform::CopyEntry(dir.gbkFolder() + "tree", target.gbkFolder() + "tree2")),
            platform::Reason::Exists);
  EXPECT_EQ(target.list("tree2"), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(target.read("tree2/a.txt"), "other");
#endif
}

// A small file system of its own, mounted when the tests may mount (root in a private
// mount namespace or a container that allows it); skipped otherwise.
class SmallFileSystem {
 public:
  // Mounting needs privilege; when it fails mounted_ stays false and the test skips. On Windows
  // nothing is mounted.
  explicit SmallFileSystem(const std::string& where, const char* size) : where_(where) {
#ifndef _WIN32
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
#else
    (void)size;
#endif
  }
  ~SmallFileSystem() {
#ifndef _WIN32
    // A lazy detach, so the unmount goes through even while something still holds the mount.
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
#endif
  }
  bool mounted() const { return mounted_; }

 private:
  std::string where_;
  bool mounted_ = false;
};

TEST(FileTree, AMoveToAFullFileSystemLeavesTheOriginalWhole) {
  TempDir dir, mountPoint;
  // 64 KiB of room, far less than the 1 MiB file written below.
  SmallFileSystem small(mountPoint.path(), "64k");
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  std::string content(1 << 20, '\0');
  // Content varies byte by byte, so a partly copied or shifted file would not compare equal.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
  dir.write("big.bin", content);
  dir.write("small.txt", "fits");
  // The move crosses file systems; running out of room must fail with NoSpace, leave the original
  // whole and leave nothing at the target.
  EXPECT_EQ(test::Outcome(platform::MoveEntry(dir.gbkFolder() + "big.bin", mountPoint.gbkFolder() + "big.bin")),
            platform::Reason::NoSpace);
  EXPECT_EQ(dir.read("big.bin"), content);
  EXPECT_FALSE(mountPoint.exists("big.bin"));
  // A move that fits: copied, then the original is gone.
  EXPECT_EQ(test::Outcome(platform::MoveEntry(dir.gbkFolder() + "small.txt", mountPoint.gbkFolder() + "small.txt")),
            test::kSucceeded);
  EXPECT_EQ(mountPoint.read("small.txt"), "fits");
  EXPECT_FALSE(dir.exists("small.txt"));
  // A folder that does not fit: nothing of it stays at the target.
  dir.write("tree/one.txt", "1");
  dir.write("tree/two.bin", content);
  // The tree's small file would fit but its big one does not; the target must not keep even the
  // part that fitted.
  EXPECT_EQ(test::Outcome(platform::MoveEntry(dir.gbkFolder() + "tree", mountPoint.gbkFolder() + "tree")),
            platform::Reason::NoSpace);
  EXPECT_EQ(dir.read("tree/two.bin"), content);
  EXPECT_FALSE(mountPoint.exists("tree"));
}

}  // namespace
}  // namespace corvanel
