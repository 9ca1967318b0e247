// The write-ahead journal: interrupted runs (killed, output closed, journal disk full) are
// undone whole; forged and truncated journals are refused or read as far as they hold.
#include "run/journal.h"

#include "media/id3v2.h"
#include "media/media_panel.h"
#include "media/tag_bytes.h"
#include "platform/file_system.h"
#include "run/panel_registry.h"
#include "run/rename_run.h"
#include "run/undo.h"
#include "support/run_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using corvanel::test::RunCli;
using corvanel::test::TempDir;

namespace {

// Enough files that the run is still going when the test kills it after 1000 output lines or
// closes its output after three.
constexpr int kFiles = 3000;

std::string fileName(int i) {
  char name[64];
  // Zero-padded to five digits, so name order matches numeric order.
  std::snprintf(name, sizeof name, "journal-test-file-%05d.txt", i);
  return name;
}

std::vector<std::string> originalNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) names.push_back(fileName(i));
  // Sorted, to compare with dir.list() as the checks do.
  std::sort(names.begin(), names.end());
  return names;
}

void makeFiles(const TempDir& dir) {
  // Empty files: only the names matter.
  for (int i = 0; i < kFiles; ++i) std::ofstream(dir.path() + "/" + fileName(i));
}

std::vector<std::string> renameArgs(const TempDir& dir, const std::string& journal) {
  // The replace panel with its source and target fields set turns every .txt in the folder into
  // .dat; the journal path is always given explicitly.
  return {"rename", "--journal", journal, "--panel", "替换", "--set", "编辑框替换源=.txt",
          "--set", "编辑框替换标=.dat", dir.path()};
}

#ifndef _WIN32
// Starts corvanel-cli with `args`, its standard output a pipe; returns the pid and the
// pipe's reading end.
pid_t spawnCli(const std::vector<std::string>& args, int& readEnd) {
  int fds[2];
  // -1 reports a failed pipe; callers assert a positive pid.
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  // In the child, standard output becomes the pipe's write end, both pipe ends are closed, and
  // standard error goes to /dev/null so only standard output is read.
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    // argv[0] is the program path itself, and the list ends with the null pointer execv needs.
    std::vector<char*> argv{const_cast<char*>(CORVANEL_CLI_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(CORVANEL_CLI_PATH, argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent has closed its write end, so reads on this end see end of file once the child exits
  // or dies.
  readEnd = fds[0];
  return pid;
}

// Reads `count` lines from the pipe.
void readLines(int fd, int count) {
  char c;
  // One byte at a time, stopping early on end of file or error, so it never waits past the child's
  // end.
  while (count > 0 && ::read(fd, &c, 1) == 1)
    if (c == '\n') --count;
}

int waitStatus(pid_t pid) {
  // waitpid reaps the child and gives its raw status for WIFSIGNALED or WIFEXITED.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

#endif

int countRenamed(const TempDir& dir) {
  int renamed = 0;
  // A name ending in .dat is a file the run renamed.
  for (const auto& name : dir.list()) renamed += name.ends_with(".dat");
  return renamed;
}

// A name as the journal holds it: hex of its bytes.
std::string hex(const std::string& s) {
  std::string out;
  char b[3];
  for (unsigned char c : s) {
    // Two lowercase hex digits per byte, b holding them and the terminator; "a" becomes "61".
    std::snprintf(b, sizeof b, "%02x", c);
    out += b;
  }
  return out;
}

std::string readAll(const std::string& path) {
  // Binary, so the bytes compare exactly with what the journal writer wrote.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(WriteAheadJournal, KilledRunIsUndoneWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "the run is started with fork and killed with SIGKILL, which are POSIX";
#else
  TempDir dir;
  makeFiles(dir);
  int readEnd = -1;
  const pid_t pid = spawnCli(renameArgs(dir, dir.journal()), readEnd);
  ASSERT_GT(pid, 0);
  readLines(readEnd, 1000);  // well into the run (output is written in blocks)
  ::kill(pid, SIGKILL);
  const int status = waitStatus(pid);
  ::close(readEnd);
  ASSERT_TRUE(WIFSIGNALED(status));
  const int renamed = countRenamed(dir);
  ASSERT_GT(renamed, 0);
  // With every file renamed the kill came too late, and the test would not show an interrupted
  // run.
  ASSERT_LT(renamed, kFiles) << "the run ended before it was killed";

  const auto undo = RunCli({"undo", "--journal", dir.journal()});
  // Status 3 reports that the run had no completion mark, even though every name is restored.
  EXPECT_EQ(undo.status, 3);  // the run did not finish
  EXPECT_EQ(dir.list(), originalNames());
#endif
}

TEST(WriteAheadJournal, ClosedOutputStopsTheRunAndUndoRestoresEveryName) {
#ifdef _WIN32
  GTEST_SKIP() << "the run's output is a pipe made with pipe and fork, which are POSIX";
#else
  TempDir dir;
  makeFiles(dir);
  int readEnd = -1;
  const pid_t pid = spawnCli(renameArgs(dir, dir.journal()), readEnd);
  ASSERT_GT(pid, 0);
  // After three lines nobody reads the pipe; the assertion below requires the run to exit on its
  // own rather than be ended by a signal.
  readLines(readEnd, 3);
  ::close(readEnd);
  const int status = waitStatus(pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << WTERMSIG(status);
  const int renamed = countRenamed(dir);
  ASSERT_LT(renamed, kFiles) << "the closed output did not stop the run";

  const auto undo = RunCli({"undo", "--journal", dir.journal()});
  // The journal of the stopped run undoes with status 0 and every original name back.
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_EQ(dir.list(), originalNames());
#endif
}

// A small file system of its own for the journal, so that its writes run out of room.
class JournalDisk : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the journal disk is a small tmpfs, which needs Linux";
#else
    // The mount point is a sibling folder of the temporary one, created here and removed in
    // TearDown.
    mount_ = fs::path(dir_.path() + ".mnt");
    fs::create_directories(mount_);
    // Without the right to mount, the empty folder made for it is removed and the test skips.
    if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=256k") != 0) {
      fs::remove(mount_);
      GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    mounted_ = true;
#endif
  }
  void TearDown() override {
#ifndef _WIN32
    // Unmounted before the folder is removed; the error_code form keeps a busy or missing folder
    // from throwing in TearDown.
    if (mounted_) ::umount(mount_.c_str());
#endif
    std::error_code ec;
    fs::remove(mount_, ec);
  }
  TempDir dir_;
  fs::path mount_;
  bool mounted_ = false;
};

TEST_F(JournalDisk, RunStopsWhenTheJournalIsFullAndUndoRestores) {
  makeFiles(dir_);
  // The journal sits on the 256 KiB tmpfs while the files stay on the normal disk, so only journal
  // writes run out of room partway through 3000 records.
  const std::string journal = (mount_ / "journal").string();
  const auto r = RunCli(renameArgs(dir_, journal));
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(r.err.starts_with("无法写入撤销记录: ")) << r.err;
  const int renamed = countRenamed(dir_);
  EXPECT_GT(renamed, 0);
  EXPECT_LT(renamed, kFiles);

  // Room again for the undo's own mark; every change made is in the journal.
  const auto undo = RunCli({"undo", "--journal", journal});
  // Room is freed by nothing here, yet the undo still restores every name; status 3 matches an
  // undo of a run that did not finish.
  EXPECT_EQ(undo.status, 3) << undo.err;
  EXPECT_EQ(dir_.list(), originalNames());
}

TEST_F(JournalDisk, JournalThatCannotStartChangesNothingAndLeavesNoStaleJournal) {
  dir_.write("a.txt");
  const std::string journal = (mount_ / "journal").string();
  // An older journal, and a disk with no room left.
  ASSERT_EQ(RunCli(renameArgs(dir_, journal)).status, 0);
  ASSERT_EQ(dir_.list(), std::vector<std::string>{"a.dat"});
  {
    std::ofstream fill(mount_ / "fill", std::ios::binary);
    const std::string block(4096, 'x');
    // Writes up to 128 blocks of 4 KiB, twice the disk's size, stopping as soon as the stream
    // fails, so the tmpfs is full.
    for (int i = 0; i < 128 && fill; ++i) fill << block << std::flush;
  }
  dir_.write("b.txt");
  // --json puts the journal error into the output as a field; only b.txt is named.
  const auto r = RunCli({"rename", "--journal", journal, "--json", "--panel", "替换", "--set",
                         "编辑框替换源=.txt", "--set", "编辑框替换标=.dat", dir_.path() + "/b.txt"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("\"journal_error\": \"无法写入撤销记录: "), std::string::npos) << r.out;
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"a.dat", "b.txt"}));
  // The older journal must be gone too, so a later undo cannot act on the earlier run: it finds
  // nothing (status 1) and a.dat stays.
  EXPECT_FALSE(fs::exists(journal)) << "the older journal remains";
  EXPECT_EQ(RunCli({"undo", "--journal", journal}).status, 1);
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"a.dat", "b.txt"}));
}

// A journal on a disk remounted read-only: the files are put back all the same, and the
// undo says that it could not mark (format 3) or remove (format 2) its journal.
TEST_F(JournalDisk, UndoThatCannotWriteItsJournalSaysSo) {
#ifdef _WIN32
  GTEST_SKIP() << "the journal disk is a tmpfs remounted read-only, which needs Linux";
#else
  const std::string journal = (mount_ / "journal").string();
  struct Case {
    const char* what;
    bool format2;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"format 3", false, "无法写入撤销记录: " + journal + "\n"},
      {"format 2", true, "无法清空撤销记录: " + journal + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins by remounting writable, since the previous case left the disk read-only.
    ASSERT_EQ(::mount("tmpfs", mount_.c_str(), "tmpfs", MS_REMOUNT, "size=256k"), 0);
    dir_.write("a1.txt");
    // Renames a1.txt to a2.txt and writes a format-3 journal.
    ASSERT_EQ(RunCli({"rename", "--journal", journal, "--panel", "替换", "--set", "编辑框替换源=1", "--set",
                      "编辑框替换标=2", dir_.path()})
                  .status,
              0);
    if (c.format2) {
      // For format 2 the journal is replaced by one written here that names a2.txt by its device
      // and inode, with the folder and names in hex and a completion mark for one record.
      const auto id = corvanel::platform::ReadIdentity(dir_.gbkFolder() + "a2.txt");
      std::ofstream(journal, std::ios::binary | std::ios::trunc)
          << "corvanel-journal 2\nd " << hex(dir_.gbkFolder()) << "\nr " << id.device << ' ' << id.inode << ' '
          << hex("a1.txt") << ' ' << hex("a2.txt") << "\nend 1\n";
    }
    const std::string before = readAll(journal);
    // Read-only now: the undo can still rename on the normal disk but cannot write to its journal.
    ASSERT_EQ(::mount("tmpfs", mount_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k"), 0);
    const auto r = RunCli({"undo", "--journal", journal});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(dir_.list(), std::vector<std::string>{"a1.txt"});
    // The journal is left byte for byte as before the undo.
    EXPECT_EQ(readAll(journal), before);
  }
#endif
}

TEST(WriteAheadJournal, ForgedRecordsMoveNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "the forged records name files by POSIX device and inode numbers";
#else
  TempDir dir;
  dir.mkdir("sub");
  dir.write("sub/victim.txt", "v");
  dir.write("other.txt", "o");
  // The real device and inode of victim.txt, so a record can carry a matching identity and still
  // be refused for its names.
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() + "/sub/victim.txt").c_str(), &st), 0);
  const std::string folder = hex(dir.path() + "/sub/");
  const std::string id = std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
  struct Case {
    const char* what;
    std::string record;
  };
  // Each record is wrapped in a format-2 journal whose folder is sub/: names with a separator that
  // would leave the folder, and identities that are not victim.txt's, must all be refused.
  const std::vector<Case> cases = {
      {"a separator in the old name", "r " + id + " " + hex("../moved.txt") + " " + hex("victim.txt")},
      {"identity 0", "r 0 0 " + hex("moved.txt") + " " + hex("victim.txt")},
      {"another file's identity", "r 1 1 " + hex("moved.txt") + " " + hex("victim.txt")},
      {"a separator in the new name", "r " + id + " " + hex("moved.txt") + " " + hex("../other.txt")},
  };
  // Taken once and compared after every case, so no case may change anything.
  const std::string before = dir.tree();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening without append truncates, so each case's journal replaces the last.
    std::ofstream(dir.journal(), std::ios::binary)
        << "corvanel-journal 2\nd " << folder << "\n" << c.record << "\nend 1\n";
    const auto r = RunCli({"undo", "--journal", dir.journal()});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(dir.tree(), before);
  }
#endif
}

TEST(WriteAheadJournal, TruncatedJournalUndoesItsCompleteRecords) {
  TempDir dir;
  for (const char* name : {"a1.txt", "b1.txt", "c1.txt"}) dir.write(name);
  const std::vector<std::string> rename = {"rename", "--journal", dir.journal(), "--panel", "替换", "--set",
                                           "编辑框替换源=1", "--set", "编辑框替换标=2", dir.path()};
  // Only the first two records survive the cut, so only a and b are undone and c2.txt stays.
  const std::string undoText = "a2.txt >>> a1.txt\nb2.txt >>> b1.txt\n";
  struct Case {
    const char* what;
    int keepLines;     // whole lines kept after the header and folder lines
    int extraBytes;    // bytes of the next line kept
    std::string message;
  };
  const std::vector<Case> cases = {
      {"cut at a line end", 2, 0, "上次更名没有完成：撤销记录中有 2 条记录，没有完成标记\n"},
      {"cut inside a record", 2, 9,
       "撤销记录不完整：找到 2 条完整记录，其后的内容被截断或无法识别；上次更名没有完成\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunCli(rename).status, 0);
    ASSERT_EQ(dir.list(), (std::vector<std::string>{"a2.txt", "b2.txt", "c2.txt"}));
    const std::string full = readAll(dir.journal());
    // Moves past the folder line (the one starting "d ") to the first record; each kept line moves
    // past one more newline. With keepLines 2 and extraBytes 9, two records stay whole plus the
    // first nine bytes of the third.
    std::size_t at = full.find('\n', full.find("\nd ") + 1) + 1;  // after the header and folder line
    for (int line = 0; line < c.keepLines; ++line) at = full.find('\n', at) + 1;
    std::ofstream(dir.journal(), std::ios::binary | std::ios::trunc) << full.substr(0, at + c.extraBytes);
    const auto r = RunCli({"undo", "--journal", dir.journal()});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, c.message);
    EXPECT_TRUE(r.out.starts_with(undoText)) << r.out;
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"a1.txt", "b1.txt", "c2.txt"}));
    // Puts c back so the next case starts again from a1, b1 and c1; the rename then rewrites the
    // journal.
    std::filesystem::rename(dir.path() + "/c2.txt", dir.path() + "/c1.txt");
  }
}

TEST(WriteAheadJournal, ResumedUndoCountsRestoredFilesAndRecordsNotMadeAreNoFailures) {
  TempDir dir;
  for (const char* name : {"a1.txt", "b1.txt"}) dir.write(name);
  ASSERT_EQ(RunCli({"rename", "--journal", dir.journal(), "--panel", "替换", "--set", "编辑框替换源=1", "--set",
                    "编辑框替换标=2", dir.path()})
                .status,
            0);
  // Kept to rebuild the journal for the second half.
  const std::string journal = readAll(dir.journal());
  // b's change as if never made: b2.txt back to b1.txt by hand.
  std::filesystem::rename(dir.path() + "/b2.txt", dir.path() + "/b1.txt");
  auto r = RunCli({"undo", "--journal", dir.journal()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a1.txt", "b1.txt"}));

  // An undo that was interrupted after it began: the journal holds its mark.
  std::filesystem::rename(dir.path() + "/b1.txt", dir.path() + "/b2.txt");
  // The run's journal plus an undo start line, as left by an undo cut short; b is renamed back so
  // both records need undoing again.
  std::ofstream(dir.journal(), std::ios::binary) << journal << "undo\n";
  r = RunCli({"undo", "--journal", dir.journal()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Both records are reported as restored before the summary.
  EXPECT_EQ(r.out.substr(0, r.out.find("撤销完毕")), "a2.txt >>> a1.txt\nb2.txt >>> b1.txt\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a1.txt", "b1.txt"}));
}

TEST(WriteAheadJournal, OnlyRegularFilesAreRead) {
#ifdef _WIN32
  GTEST_SKIP() << "FIFOs and /dev/zero are POSIX";
#else
  // /dev/zero is not a regular file and reading it never reaches an end, so it must be refused
  // with status 1.
  const auto zero = RunCli({"undo", "--journal", "/dev/zero"});
  EXPECT_EQ(zero.status, 1);
  EXPECT_TRUE(zero.err.starts_with("撤销记录不是普通文件: /dev/zero\n")) << zero.err;
  TempDir dir;
  const std::string fifo = dir.path() + "/fifo";
  // A FIFO would make a reader wait for a writer; it is refused the same way.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto r = RunCli({"undo", "--journal", fifo});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("撤销记录不是普通文件: " + fifo + "\n")) << r.err;
#endif
}

TEST(WriteAheadJournal, NoSharedTemporaryFolderWithoutHome) {
#ifdef _WIN32
  GTEST_SKIP() << "the journal's place comes from HOME and XDG_STATE_HOME, which Windows does not use";
#else
  TempDir dir;
  dir.write("a1.txt");
  auto value = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  // Saved to restore afterwards; a variable that was unset is saved and restored as an empty
  // value.
  const std::string home = value("HOME"), state = value("XDG_STATE_HOME");
  ::unsetenv("HOME");
  ::unsetenv("XDG_STATE_HOME");
  // Without --journal the journal's place comes from the environment; with neither variable set
  // both commands stop with status 2 and nothing is renamed.
  const auto r = RunCli({"rename", "--panel", "替换", "--set", "编辑框替换源=1", "--set", "编辑框替换标=2", dir.path()});
  const auto u = RunCli({"undo"});
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("corvanel-cli: 未设置 HOME 或 XDG_STATE_HOME，无法确定撤销记录的位置；请用 --journal FILE 指定\n"))
      << r.err;
  EXPECT_EQ(u.status, 2);
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a1.txt"});
#endif
}

// A tag write gives the file a new identity. The journal holds it as soon as the write is
// made, not with the next batch: a run killed before then can still have its tags undone.
TEST(WriteAheadJournal, NewIdentityOfARewrittenFileIsWrittenAtOnce) {
  TempDir dir;
  dir.write("a.mp3", corvanel::test::Audio(100));
  corvanel::test::RunFixture f;
  f.load(dir);
  auto settings = corvanel::PanelTable()[corvanel::kPageMedia].makeSettings();
  auto& media = *settings->As<corvanel::MediaSettings>();
  media.tagToName = false;
  media.tagToTag = true;
  media.writeChecksV2[0] = true;
  media.writeValuesV2[0] = "Title";
  corvanel::JournalWriter journal;
  // A format-3 header for the command-line front, with an empty page.
  ASSERT_TRUE(journal.Start(dir.journal(), corvanel::NewRunHeader(corvanel::JournalFrontCommandLine(), "")));
  std::string whenDone;
  // onProcessed runs after each file; its copy of the journal shows what was written when that
  // file was done.
  f.ws.onProcessed = [&](const std::string&, const std::string&, bool) { whenDone = readAll(dir.journal()); };
  corvanel::ExecuteRun(f.ws, corvanel::RunMode::Rename, corvanel::kPageMedia, settings.get(), &journal);
  ASSERT_TRUE(journal.Finish(f.ws.run.processedCount));
  const auto id = corvanel::platform::ReadIdentity(dir.gbkFolder() + "a.mp3");
  ASSERT_TRUE(id.valid);
  // The record expected last at that moment: record 0's new device and inode, read from the file
  // after the tag write.
  const std::string line = "i 0 " + std::to_string(id.device) + " " + std::to_string(id.inode);
  std::vector<std::string> lines;
  std::istringstream in(whenDone);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), line);
}

namespace {

// Watches the journal's durable writes: keeps what the journal held at its last sync, and
// fails the sync numbered `failSync` (from 1) when set.
struct JournalWatch : corvanel::platform::DurableWatch {
  std::string path;
  std::string durable;
  int syncs = 0;
  int failSync = 0;
  // Only Sync steps count; the numbered sync returns false to stand for a failed sync, and any
  // other takes the file as it now stands as durable.
  bool Done(corvanel::platform::DurableStep step, const std::string& nativePath) override {
    EXPECT_EQ(nativePath, path);
    if (step != corvanel::platform::DurableStep::Sync) return true;
    if (++syncs == failSync) return false;
    durable = readAll(path);
    return true;
  }
};

}  // namespace

// Every rename is made only once the record of it is on disk, batch after batch.
TEST(WriteAheadJournal, EveryChangeFollowsTheSyncOfItsRecord) {
  TempDir dir;
  // 1100 records make three batches; with 512 per batch, as the failed-sync test shows, they are
  // 512, 512 and 76.
  constexpr int kCount = 1100;  // three batches
  for (int i = 0; i < kCount; ++i) std::ofstream(dir.path() + "/" + fileName(i));
  corvanel::test::RunFixture f;
  f.load(dir);
  JournalWatch watch;
  watch.path = dir.journal();
  corvanel::JournalWriter journal(&watch);
  ASSERT_TRUE(journal.Start(dir.journal(), corvanel::NewRunHeader(corvanel::JournalFrontCommandLine(), "")));
  std::vector<std::string> unrecorded;
  f.ws.onProcessed = [&](const std::string& oldName, const std::string& newName, bool) {
    // Looks for the record in the text held at the last sync: a space, the old and new names in
    // hex and the line end. A rename made before its record was synced is collected.
    if (watch.durable.find(" " + hex(oldName) + " " + hex(newName) + "\n") == std::string::npos)
      unrecorded.push_back(oldName);
  };
  auto settings = corvanel::PanelTable()[corvanel::kPageReplace].makeSettings();
  auto& replace = *settings->As<corvanel::ReplaceSettings>();
  replace.source = ".txt";
  replace.target = ".dat";
  corvanel::ExecuteRun(f.ws, corvanel::RunMode::Rename, corvanel::kPageReplace, settings.get(), &journal);
  ASSERT_TRUE(journal.Finish(f.ws.run.processedCount));
  EXPECT_EQ(f.ws.run.processedCount, kCount);
  EXPECT_EQ(unrecorded, std::vector<std::string>{});
  EXPECT_EQ(watch.syncs, 1 + 3 + 1);  // the header, three batches, the completion mark
}

// A journal whose sync fails stops the run before the batch it should have covered.
TEST(WriteAheadJournal, AFailedSyncStopsTheRunBeforeItsBatch) {
  TempDir dir;
  constexpr int kCount = 1100;
  for (int i = 0; i < kCount; ++i) std::ofstream(dir.path() + "/" + fileName(i));
  corvanel::test::RunFixture f;
  f.load(dir);
  JournalWatch watch;
  watch.path = dir.journal();
  // Sync 1 is the header's, 2 the first batch's, 3 the second batch's.
  watch.failSync = 3;  // the second batch's
  corvanel::JournalWriter journal(&watch);
  ASSERT_TRUE(journal.Start(dir.journal(), corvanel::NewRunHeader(corvanel::JournalFrontCommandLine(), "")));
  auto settings = corvanel::PanelTable()[corvanel::kPageReplace].makeSettings();
  auto& replace = *settings->As<corvanel::ReplaceSettings>();
  replace.source = ".txt";
  replace.target = ".dat";
  corvanel::ExecuteRun(f.ws, corvanel::RunMode::Rename, corvanel::kPageReplace, settings.get(), &journal);
  EXPECT_FALSE(journal.Finish(f.ws.run.processedCount).ok());
  std::size_t renamed = 0;
  for (const auto& name : dir.list()) renamed += name.ends_with(".dat");
  // Only the first batch of 512 was made; no file of the second batch is renamed.
  EXPECT_EQ(renamed, 512u);
}

// An undo's marks reach the disk a batch at a time, as a run's records do.
TEST(WriteAheadJournal, UndoMarksAreSyncedBatchByBatch) {
  TempDir dir;
  constexpr int kCount = 1100;  // three batches
  for (int i = 0; i < kCount; ++i) std::ofstream(dir.path() + "/" + fileName(i));
  corvanel::test::RunFixture f;
  f.load(dir);
  corvanel::JournalWriter run;
  ASSERT_TRUE(run.Start(dir.journal(), corvanel::NewRunHeader(corvanel::JournalFrontCommandLine(), "")));
  auto settings = corvanel::PanelTable()[corvanel::kPageReplace].makeSettings();
  auto& replace = *settings->As<corvanel::ReplaceSettings>();
  replace.source = ".txt";
  replace.target = ".dat";
  corvanel::ExecuteRun(f.ws, corvanel::RunMode::Rename, corvanel::kPageReplace, settings.get(), &run);
  ASSERT_TRUE(run.Finish(f.ws.run.processedCount));
  ASSERT_EQ(countRenamed(dir), kCount);
  // After the undo the journal is expected to hold the run's text, the undo start line and one u
  // mark per record, in order.
  std::string expected = readAll(dir.journal()) + "undo\n";
  for (int i = 0; i < kCount; ++i) expected += "u " + std::to_string(i) + "\n";

  JournalWatch watch;
  watch.path = dir.journal();
  corvanel::JournalWriter writer(&watch);
  ASSERT_TRUE(writer.StartUndo(dir.journal()));
  // Index i maps undo entry i to journal record i.
  std::vector<std::uint32_t> indices(kCount);
  for (int i = 0; i < kCount; ++i) indices[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
  corvanel::JournalUndoMarks marks(writer, indices);
  // The marks are written through the watched writer, so its syncs and durable text reflect the
  // undo.
  const auto result = corvanel::UndoLastRun(f.ws, 2, false, &marks);
  EXPECT_TRUE(result.marked.ok());
  EXPECT_EQ(countRenamed(dir), 0);
  EXPECT_EQ(watch.syncs, 1 + 3);  // the undo's start, three batches
  EXPECT_EQ(watch.durable, expected);
}

// Journals of format 2, as the command line wrote them until now (a rename run and a tag
// write, kept in tests/run/journals), are still undone. Their folder and the files'
// identities are filled in for the files made here, which stand as the run left them.
TEST(WriteAheadJournal, Format2JournalsWrittenBeforeAreUndone) {
  // Each case names its journal fixture, makes the files as the old run left them, and gives the
  // names and output expected after the undo and a check of contents.
  struct Case {
    const char* fixture;
    std::function<void(TempDir&)> makeRunResult;
    std::vector<std::string> namesAfterUndo;
    std::string out;
    std::function<void(TempDir&)> checkContents;
  };
  const std::vector<Case> cases = {
      {"rename.journal",
       [](TempDir& dir) {
         dir.write("a.dat", "a");
         dir.write("b.dat", "b");
       },
       {"a.txt", "b.txt"},
       "a.dat >>> a.txt\nb.dat >>> b.txt\n撤销完毕\r\n2 个文件参与执行\r\n总耗时 0 毫秒\r\n平均单文件耗时 0 毫秒\n",
       [](TempDir& dir) {
         EXPECT_EQ(dir.read("a.txt"), "a");
         EXPECT_EQ(dir.read("b.txt"), "b");
       }},
      {"tags.journal",
       [](TempDir& dir) {
         // The tag written here has the title abc; after the undo the title must be Old and the
         // audio after the tag unchanged.
         dir.write("song.mp3", corvanel::test::Audio(100));
         corvanel::Id3v2Fields f;
         f.title = "abc";
         ASSERT_TRUE(corvanel::WriteId3v2(dir.gbkFolder() + "song.mp3", f));
       },
       {"song.mp3"},
       "撤销完毕\r\n1 个文件参与执行\r\n总耗时 0 毫秒\r\n平均单文件耗时 0 毫秒\n",
       [](TempDir& dir) {
         corvanel::Id3v2Fields f;
         ASSERT_TRUE(corvanel::ReadId3v2(dir.gbkFolder() + "song.mp3", f));
         EXPECT_EQ(f.title, "Old");
         EXPECT_TRUE(dir.read("song.mp3").ends_with(corvanel::test::Audio(100)));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    TempDir dir;
    c.makeRunResult(dir);
    std::string journal = readAll(std::string(CORVANEL_TEST_SOURCE_DIR) + "/journals/" + c.fixture);
    // Replaces every occurrence, searching from the start each time, so a replacement must not
    // contain its placeholder.
    auto fill = [&journal](const std::string& from, const std::string& to) {
      for (std::size_t at; (at = journal.find(from)) != std::string::npos;) journal.replace(at, from.size(), to);
    };
    // {FOLDER} becomes the temporary folder in hex, and each {ID name} the device and inode of
    // that file.
    fill("{FOLDER}", hex(dir.gbkFolder()));
    for (const auto& name : dir.list()) {
      const auto id = corvanel::platform::ReadIdentity(dir.gbkFolder() + name);
      ASSERT_TRUE(id.valid);
      fill("{ID " + name + "}", std::to_string(id.device) + " " + std::to_string(id.inode));
    }
    std::ofstream(dir.journal(), std::ios::binary) << journal;
    const auto r = RunCli({"undo", "--journal", dir.journal()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(dir.list(), c.namesAfterUndo);
    EXPECT_FALSE(fs::exists(dir.journal())) << "a format-2 journal is removed once undone";
    c.checkContents(dir);
  }
}

namespace {

// The exact error text of an undo that finds nothing left to undo.
const std::string kNothingToUndo =
    "操作错误\n当前不可撤销。撤销是只有在正式更名之后未做任何其他更改时(如刷新)才有效的。\n";

std::vector<std::string> renameOneToTwo(const TempDir& dir) {
  return {"rename", "--journal", dir.journal(), "--panel", "替换", "--set", "编辑框替换源=1", "--set",
          "编辑框替换标=2", dir.path()};
}

}  // namespace

// Undo appends a mark per record and deletes nothing; a journal whose records are all
// undone has nothing left to undo.
TEST(WriteAheadJournal, UndoMarksEveryRecordUndoneAndASecondUndoHasNothingToUndo) {
  TempDir dir;
  for (const char* name : {"a1.txt", "b1.txt"}) dir.write(name);
  ASSERT_EQ(RunCli(renameOneToTwo(dir)).status, 0);
  const std::string run = readAll(dir.journal());
  // A format-3 header opens with the format line, then the front and page in hex of their GBK
  // text, then the start line whose time varies, so only this prefix is compared.
  const std::string head = "corvanel-journal 3\nfront " + hex(corvanel::test::G("命令行")) + "\npage " +
                           hex(corvanel::test::G("替换")) + "\nstart ";
  EXPECT_EQ(run.substr(0, head.size()), head);

  auto r = RunCli({"undo", "--journal", dir.journal()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a1.txt", "b1.txt"}));
  // The undo appended its start line and a u mark per record and removed nothing.
  EXPECT_EQ(readAll(dir.journal()), run + "undo\nu 0\nu 1\n");

  r = RunCli({"undo", "--journal", dir.journal()});
  // Every record already carries u, so the second undo has no output, status 1, and leaves the
  // journal as it was.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kNothingToUndo);
  EXPECT_EQ(readAll(dir.journal()), run + "undo\nu 0\nu 1\n");
}

// A file whose old name another file took is marked failed with its reason; once the name
// is free, the next undo puts it back and leaves the record already undone alone.
TEST(WriteAheadJournal, AFailedRecordIsMarkedAndRetriedByTheNextUndo) {
  TempDir dir;
  dir.write("a1.txt", "a");
  dir.write("b1.txt", "b");
  ASSERT_EQ(RunCli(renameOneToTwo(dir)).status, 0);
  const std::string run = readAll(dir.journal());
  // a1.txt now exists with other content, so record 0 cannot go back while record 1 can.
  dir.write("a1.txt", "other");

  auto r = RunCli({"undo", "--journal", dir.journal()});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "未能撤销: a1.txt\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a1.txt", "a2.txt", "b1.txt"}));
  // f 0 exists marks record 0 as failed with its reason.
  EXPECT_EQ(readAll(dir.journal()), run + "undo\nf 0 exists\nu 1\n");

  fs::remove(dir.path() + "/a1.txt");
  r = RunCli({"undo", "--journal", dir.journal()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a2.txt >>> a1.txt\n撤销完毕\r\n2 个文件参与执行\r\n总耗时 0 毫秒\r\n平均单文件耗时 0 毫秒\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a1.txt", "b1.txt"}));
  EXPECT_EQ(dir.read("a1.txt"), "a");
  // The retry undoes only record 0; record 1 already carries u and is left alone, though the
  // summary counts two files.
  EXPECT_EQ(readAll(dir.journal()), run + "undo\nf 0 exists\nu 1\nundo\nu 0\n");

  EXPECT_EQ(RunCli({"undo", "--journal", dir.journal()}).err, kNothingToUndo);
}

// The reader keeps the header, the folders, step records, tag-block references and the last
// undo mark of each record; records may follow the completion mark.
TEST(WriteAheadJournal, ReaderKeepsTheHeaderStepsTagBlocksAndMarks) {
  using corvanel::test::G;
  TempDir dir;
  // A whole header: front and page in hex, a start time to the second and a run id.
  const std::string header = "corvanel-journal 3\nfront " + hex(G("窗口")) + "\npage " + hex(G("媒体")) +
                             "\nstart 2026-12-13T09:05:01\nid 20261213-090501-0a9f\n";
  // Folder /x/, record 0 with two step lines, folder /y/, a tag record with its block c.tags,
  // record 2 failed in its run (x 2), the completion mark for three, an undo with marks, then a
  // record after the mark, numbered 3, back in /x/.
  const std::string body = "d " + hex("/x/") + "\nr 1 2 " + hex("a") + " " + hex("b") + "\ns 0 " + hex("a") +
                           " " + hex("a.tmp") + "\ns 0 " + hex("a.tmp") + " " + hex("b") + "\nd " + hex("/y/") +
                           "\ng 1 3 " + hex("c.mp3") + " " + hex("c.mp3") + " " + hex("c.tags") +
                           " 0\nr 1 5 " + hex("f") + " " + hex("g") + "\nx 2\nend 3\nundo\nf 0 exists\nu 0\n"
                           "f 1 permission\nd " + hex("/x/") + "\nr 1 4 " + hex("d") + " " + hex("e") + "\n";
  std::ofstream(dir.journal(), std::ios::binary) << header << body;
  const auto journal = corvanel::ReadJournal(dir.journal());
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->format, 3);
  EXPECT_EQ(journal->header.front, G("窗口"));
  EXPECT_EQ(journal->header.page, G("媒体"));
  EXPECT_EQ(journal->header.started, "2026-12-13T09:05:01");
  EXPECT_EQ(journal->header.id, "20261213-090501-0a9f");
  EXPECT_EQ(journal->folders, (std::vector<std::string>{"/x/", "/y/"}));
  EXPECT_TRUE(journal->complete);
  EXPECT_FALSE(journal->truncated);
  EXPECT_TRUE(journal->undoStarted);
  EXPECT_EQ(journal->processedCount, 3);
  // Records 0, 1 and 3 are kept; the x line drops record 2.
  ASSERT_EQ(journal->records.size(), 3u);  // record 2 failed in its run
  EXPECT_EQ(journal->records[1].kind, corvanel::ChangeKind::Tags);
  EXPECT_EQ(journal->records[1].directory, "/y/");
  EXPECT_EQ(journal->records[2].newName, "e");
  ASSERT_EQ(journal->states.size(), 3u);
  using corvanel::UndoMark;
  const auto& st = journal->states;
  // Record 0's last mark is u after its f, record 1 has only its f with the permission reason, and
  // record 3 has no mark.
  EXPECT_EQ((std::vector<std::uint32_t>{st[0].index, st[1].index, st[2].index}), (std::vector<std::uint32_t>{0, 1, 3}));
  EXPECT_EQ((std::vector<UndoMark>{st[0].undo, st[1].undo, st[2].undo}),
            (std::vector<UndoMark>{UndoMark::Undone, UndoMark::Failed, UndoMark::None}));
  EXPECT_EQ(st[1].failure, corvanel::platform::Reason::Permission);
  EXPECT_EQ((std::vector<std::string>{st[0].tagBlock, st[1].tagBlock, st[2].tagBlock}),
            (std::vector<std::string>{"", "c.tags", ""}));
  ASSERT_EQ(journal->steps.size(), 2u);
  EXPECT_EQ((std::vector<std::string>{journal->steps[0].from, journal->steps[0].to, journal->steps[1].from,
                                      journal->steps[1].to}),
            (std::vector<std::string>{"a", "a.tmp", "a.tmp", "b"}));
  // Both steps belong to record 0.
  EXPECT_EQ(journal->steps[1].record, 0u);

  // A header that is not whole is no journal; a second completion mark ends what is read.
  struct Case {
    const char* what;
    std::string text;
    bool readable;
  };
  // Three headers that are not whole, and one journal with a second end line after the body.
  const std::vector<Case> cases = {
      {"another front", "corvanel-journal 3\nfront " + hex("x") + header.substr(header.find("\npage")), false},
      {"a start time without seconds", header.substr(0, header.find("start ")) + "start 2026-12-13T09:05\n" +
                                           header.substr(header.find("id ")), false},
      {"no run id", header.substr(0, header.find("id ")) + body, false},
      {"a second completion mark", header + body + "end 4\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir.journal(), std::ios::binary | std::ios::trunc) << c.text;
    const auto read = corvanel::ReadJournal(dir.journal());
    ASSERT_EQ(read.ok(), c.readable);
    if (read) {
      // A second completion mark is read as truncated, keeping the same three records before it.
      EXPECT_TRUE(read->truncated);
      EXPECT_EQ(read->records.size(), 3u);
    } else {
      EXPECT_EQ(read.reason(), corvanel::platform::Reason::Malformed);
    }
  }
}
