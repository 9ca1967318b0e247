#include "platform/file_system.h"
#include "platform/native_file.h"

#include "support/outcome.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#ifndef _WIN32
#include <sys/xattr.h>
#endif
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>

using namespace corvanel::platform;
using corvanel::test::G;
using corvanel::test::kSucceeded;
using corvanel::test::Outcome;
using corvanel::test::TempDir;

namespace {

#ifndef _WIN32
bool xattrsSupported(const std::string& file) {
  return ::setxattr(file.c_str(), "user.probe", "1", 1, 0) == 0;
}
#endif

}  // namespace

TEST(FileSystem, RenameNeverReplacesAnExistingFile) {
  TempDir dir;
  dir.write("a.txt", "first");
  dir.write("b.txt", "second");
  const std::string d = dir.gbkFolder();
  EXPECT_EQ(Outcome(RenameNoReplace(d + "a.txt", d + "b.txt")), Reason::Exists);
  EXPECT_EQ(dir.read("a.txt"), "first");
  EXPECT_EQ(dir.read("b.txt"), "second");
  EXPECT_EQ(Outcome(RenameNoReplace(d + "a.txt", d + G("新.txt"))), kSucceeded);
  EXPECT_EQ(dir.read("新.txt"), "first");
  EXPECT_EQ(Outcome(RenameNoReplace(d + "gone.txt", d + "x.txt")), Reason::Missing);
}

TEST(FileSystem, AttributeWords) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX stand-ins: owner write permission and dot names; Windows attributes are covered by FileSystemWin32 tests";
#else
  TempDir dir;
  const std::string d = dir.gbkFolder();
  dir.write("plain.txt");
  dir.write(".hidden");
  dir.mkdir("folder");
  const std::string ro = dir.write("ro.txt");
  ::chmod(ro.c_str(), 0444);
  EXPECT_EQ(ReadAttributes(d + "plain.txt"), kAttrNormal);
  EXPECT_EQ(ReadAttributes(d + ".hidden"), kAttrHidden);
  EXPECT_EQ(ReadAttributes(d + "folder"), kAttrDirectory);
  EXPECT_EQ(ReadAttributes(d + "ro.txt"), kAttrReadOnly);
  EXPECT_EQ(Outcome(ReadAttributes(d + "missing")), Reason::Missing);

  EXPECT_TRUE(SetAttributes(d + "ro.txt", kAttrNormal));
  EXPECT_EQ(ReadAttributes(d + "ro.txt"), kAttrNormal);
  EXPECT_TRUE(SetAttributes(d + "plain.txt", kAttrReadOnly));
  EXPECT_EQ(ReadAttributes(d + "plain.txt"), kAttrReadOnly);
  // A dot name is always hidden; clearing that cannot be done, is reported, and changes
  // nothing else that was asked for.
  EXPECT_FALSE(SetAttributes(d + ".hidden", kAttrNormal));
  EXPECT_FALSE(SetAttributes(d + ".hidden", kAttrReadOnly | kAttrArchive));
  EXPECT_EQ(ReadAttributes(d + ".hidden"), kAttrHidden);
  char value[16];
  EXPECT_LT(::getxattr((dir.path() + "/.hidden").c_str(), "user.DOSATTRIB", value, sizeof value), 0);
#endif
}

TEST(FileSystem, DosBitsLiveInTheExtendedAttribute) {
#ifdef _WIN32
  GTEST_SKIP() << "the user.DOSATTRIB extended attribute is the POSIX stand-in for attributes";
#else
  TempDir dir;
  const std::string file = dir.write("x.txt");
  if (!xattrsSupported(file)) GTEST_SKIP() << "no user extended attributes here";
  const std::string path = dir.gbkFolder() + "x.txt";
  ASSERT_TRUE(SetAttributes(path, kAttrArchive | kAttrReadOnly));
  EXPECT_EQ(ReadAttributes(path), kAttrArchive | kAttrReadOnly);
  char value[16] = {};
  ASSERT_GT(::getxattr(file.c_str(), "user.DOSATTRIB", value, sizeof value), 0);
  EXPECT_STREQ(value, "0x20");
  ASSERT_TRUE(SetAttributes(path, kAttrHidden | kAttrSystem));
  EXPECT_EQ(ReadAttributes(path), kAttrHidden | kAttrSystem);
#endif
}

TEST(FileSystem, TimesNeedAFileThatOpensForReadingAndWriting) {
#ifdef _WIN32
  GTEST_SKIP() << "read-only through chmod is POSIX; see FileSystemWin32";
#else
  TempDir dir;
  const std::string d = dir.gbkFolder();
  dir.write("f.txt");
  dir.mkdir("folder");
  const std::string ro = dir.write("ro.txt");
  ::chmod(ro.c_str(), 0444);
  const auto times = ReadFileTimes(d + "f.txt");
  ASSERT_TRUE(times);
  EXPECT_GT((*times)[2].year, 2000);
  EXPECT_FALSE(ReadFileTimes(d + "folder"));
  EXPECT_FALSE(ReadFileTimes(d + "ro.txt"));
  EXPECT_FALSE(SetFileTimes(d + "ro.txt", {}));
  EXPECT_EQ(Outcome(ReadFileTimes(d + "missing")), Reason::Missing);
#endif
}

TEST(FileSystem, SetFileTimesWritesAccessAndModificationAndKeepsInvalidOnes) {
  TempDir dir;
  const std::string path = dir.gbkFolder() + "f.txt";
  dir.write("f.txt");
  const auto readBefore = ReadFileTimes(path);
  ASSERT_TRUE(readBefore);
  const FileTimes before = *readBefore;
  FileTimeValue t{2010, 5, 0, 12, 14, 30, 5, 123};
  // Creation left invalid (zero): unchanged; access invalid (hour 24): unchanged.
  FileTimeValue badHour = t;
  badHour.hour = 24;
  ASSERT_TRUE(SetFileTimes(path, {FileTimeValue{}, badHour, t}));
  const auto readAfter = ReadFileTimes(path);
  ASSERT_TRUE(readAfter);
  const FileTimes after = *readAfter;
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2].year, 2010);
  EXPECT_EQ(after[2].milliseconds, 123);
  EXPECT_EQ(after[2].dayOfWeek, 3);  // 2010-05-12 was a Wednesday
  // Written back as read, nothing changes.
  ASSERT_TRUE(SetFileTimes(path, {after[0], after[1], after[2]}));
  EXPECT_EQ(ReadFileTimes(path), after);
#ifdef _WIN32
  // The creation time is set like the others.
  if (corvanel::test::RunningUnderWine()) GTEST_SKIP() << "Wine does not set creation times";
  ASSERT_TRUE(SetFileTimes(path, {t, after[1], after[2]}));
  const auto again = ReadFileTimes(path);
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)[0], t);
#else
  // The birth time cannot be set: asking for another one is a failure, not a silent success.
  // Nothing else is changed by such a request either.
  FileTimeValue birth = after[0].isZero() ? t : after[0];
  birth.year += 1;
  EXPECT_EQ(Outcome(SetFileTimes(path, {birth, after[1], FileTimeValue{2001, 2, 5, 2, 3, 4, 5, 6}})), Reason::Other);
  EXPECT_EQ(ReadFileTimes(path), after);
  if (!after[0].isZero()) {
    EXPECT_FALSE(SetFileTimes(path, {t, after[1], after[2]}));
  }
#endif
}

TEST(FileSystem, EnumerationSkipsAndReportsNamesThatDoNotConvert) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16: a name with bytes that are not UTF-8 cannot be made";
#else
  TempDir dir;
  dir.write("good.txt");
  dir.write("中文.txt");
  dir.write("bad\xFF.txt");
  dir.mkdir("sub");
  std::vector<std::string> names, bad;
  std::vector<bool> folders;
  EXPECT_TRUE(EnumerateFolder(dir.gbkFolder(), [&](const FolderEntry& e) {
    names.push_back(e.name);
    folders.push_back(e.isFolder);
    return true;
  }, &bad));
  EXPECT_EQ(names.size(), 3u);
  EXPECT_NE(std::find(names.begin(), names.end(), G("中文.txt")), names.end());
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0], "bad\xFF.txt");
  // Stopping from the callback ends the walk with false.
  EXPECT_FALSE(EnumerateFolder(dir.gbkFolder(), [](const FolderEntry&) { return false; }));
#endif
}

TEST(FileSystem, ReadsAreBounded) {
  TempDir dir;
  dir.write("f.txt", "0123456789");
  EXPECT_EQ(ReadWholeFile(dir.gbkFolder() + "f.txt"), "0123456789");
  EXPECT_EQ(ReadWholeFile(dir.gbkFolder() + "f.txt", 4), "0123");
  EXPECT_FALSE(ReadWholeFile(dir.gbkFolder() + "missing"));
  EXPECT_FALSE(ReadWholeFile(dir.gbkFolder()));  // a folder
}

// Past 2262-04-11 a count of nanoseconds overflows: such a date was written as a date of
// the 18th century and reported as success. Each date is stored exactly, or refused with
// the file's times left as they were (a file system clamps what it cannot store).
TEST(FileSystem, FarFutureTimesAreStoredExactlyOrRefused) {
  TempDir dir;
  const std::string path = dir.gbkFolder() + "f.txt";
  dir.write("f.txt");
  for (const FileTimeValue wanted : {FileTimeValue{2300, 1, 1, 1, 0, 0, 0, 0}, FileTimeValue{9999, 12, 5, 31, 12, 0, 0, 0},
                                     FileTimeValue{30827, 12, 5, 31, 23, 59, 59, 999}}) {
    const auto readBefore = ReadFileTimes(path);
    ASSERT_TRUE(readBefore);
    const FileTimes before = *readBefore;
    const bool set = SetFileTimes(path, {FileTimeValue{}, before[1], wanted}).ok();
    const auto readAfter = ReadFileTimes(path);
    ASSERT_TRUE(readAfter);
    const FileTimes after = *readAfter;
    EXPECT_EQ(after[2], set ? wanted : before[2]) << wanted.year;
    EXPECT_EQ(after[1], before[1]) << wanted.year;
  }
  // 2300 fits every file system here (ext4 and tmpfs store up to 2446 at least).
  const auto now = ReadFileTimes(path);
  ASSERT_TRUE(now);
  EXPECT_TRUE(SetFileTimes(path, {FileTimeValue{}, (*now)[1], FileTimeValue{2300, 1, 1, 1, 0, 0, 0, 0}}));
}

// A folder moved away and replaced by another under its name while the thread works in it:
// a rename happens in one folder, never from one into the other, and once the change is
// seen the folder's entries fail instead of acting in the new folder.
TEST(FileSystem, AFolderReplacedMidwayNeverGetsFilesMovedAcross) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows layer renames by path, not through a held folder handle";
#else
  TempDir dir;
  dir.write("d/a.txt", "old a");
  dir.write("d/b.txt", "old b");
  const std::string d = dir.gbkFolder() + "d/";
  ASSERT_TRUE(ReadIdentity(d + "a.txt").valid);  // the folder's handle is open now
  std::filesystem::rename(dir.path() + "/d", dir.path() + "/moved");
  dir.write("d/a.txt", "new a");
  dir.write("d/b.txt", "new b");

  // The rename acts in the folder first opened, or fails; it never moves across.
  const Status first = RenameNoReplace(d + "a.txt", d + "c.txt");
  EXPECT_EQ(dir.list("d"), (std::vector<std::string>{"a.txt", "b.txt"}));
  if (first) {
    EXPECT_EQ(dir.list("moved"), (std::vector<std::string>{"b.txt", "c.txt"}));
  } else {
    EXPECT_EQ(dir.list("moved"), (std::vector<std::string>{"a.txt", "b.txt"}));
  }
  // Within a few hundred uses the change is seen: the entries fail, both folders untouched.
  for (int i = 0; i < 1000; ++i) (void)ReadIdentity(d + "b.txt");
  EXPECT_FALSE(ReadIdentity(d + "b.txt").valid);
  EXPECT_EQ(Outcome(ReadAttributes(d + "b.txt")), Reason::Missing);
  EXPECT_EQ(Outcome(RenameNoReplace(d + "b.txt", d + "e.txt")), Reason::Missing);
  EXPECT_EQ(dir.list("d"), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(dir.read("d/b.txt"), "new b");
  EXPECT_EQ(dir.read("moved/b.txt"), "old b");
  // Turning to another folder and back starts afresh with the folder the path names now.
  EXPECT_TRUE(ReadIdentity(dir.gbkFolder() + "moved").valid);
  EXPECT_EQ(Outcome(RenameNoReplace(d + "b.txt", d + "e.txt")), kSucceeded);
  EXPECT_EQ(dir.read("d/e.txt"), "new b");
#endif
}

// A hole holds no data: the head read stops where the first hole starts.
TEST(FileSystem, HeadReadStopsAtTheFirstHole) {
#ifdef _WIN32
  GTEST_SKIP() << "the sparse file is made by truncate(2) and measured by st_blocks, which are POSIX";
#else
  TempDir dir;
  const std::string native = dir.write("sparse.bin", std::string(4096, 'x'));
  ASSERT_EQ(::truncate(native.c_str(), 64 << 20), 0);
  const auto head = ReadFileHead(dir.gbkFolder() + "sparse.bin", 64 << 20);
  ASSERT_TRUE(head);
  struct stat st {};
  ASSERT_EQ(::stat(native.c_str(), &st), 0);
  if (st.st_blocks * 512 >= (64 << 20)) GTEST_SKIP() << "no sparse files here";
  EXPECT_EQ(*head, std::string(4096, 'x'));
  dir.write("dense.bin", "0123456789");
  EXPECT_EQ(ReadFileHead(dir.gbkFolder() + "dense.bin", 4), "0123");
  EXPECT_EQ(ReadFileHead(dir.gbkFolder() + "dense.bin", 100), "0123456789");
#endif
}

// The program's own files: only regular files, of a bounded size; a FIFO is not waited for.
TEST(FileSystem, NativeFileReadsOnlyBoundedRegularFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "FIFOs and /dev/zero are POSIX";
#else
  TempDir dir;
  const std::string file = dir.write("p.ini", "0123456789");
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::size_t max;
    std::optional<Reason> error;
    std::optional<std::string> data;
  };
  const Case cases[] = {
      {file, 10, kSucceeded, "0123456789"},
      {file, 9, Reason::TooLarge, std::nullopt},
      {fifo, 100, Reason::NotRegular, std::nullopt},
      {"/dev/zero", 100, Reason::NotRegular, std::nullopt},
      {dir.path(), 100, Reason::NotRegular, std::nullopt},
      {dir.path() + "/missing", 100, Reason::Missing, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = ReadNativeFile(c.path, c.max);
    EXPECT_EQ(Outcome(read), c.error) << c.path;
    EXPECT_EQ(read ? std::optional(*read) : std::nullopt, c.data) << c.path;
  }
#endif
}

// The replacement goes through a fresh name: a link planted where a fixed temporary name
// would be is never followed.
TEST(FileSystem, NativeFileReplacementFollowsNoPlantedLink) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows and are not made by Wine";
#else
  TempDir dir;
  const std::string victim = dir.write("victim", "keep");
  const std::string target = dir.path() + "/settings.ini";
  std::filesystem::create_symlink(victim, target + ".new");
  ASSERT_TRUE(ReplaceNativeFile(target, "a=1\n"));
  EXPECT_EQ(dir.read("victim"), "keep");
  EXPECT_EQ(dir.read("settings.ini"), "a=1\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"settings.ini", "settings.ini.new", "victim"}));
#endif
}

// The facts read during enumeration, relative to the folder, are those a path read gives.
TEST(FileSystem, EnumerationFactsMatchPathFacts) {
  TempDir dir;
  dir.write("plain.txt", "12345");
  dir.write(".hidden");
  dir.write("locked.txt", "1");
  ::chmod((dir.path() + "/locked.txt").c_str(), 0444);
  ASSERT_TRUE(SetAttributes(dir.gbkFolder() + "plain.txt", kAttrArchive | kAttrSystem));
  dir.mkdir("sub");
  int seen = 0;
  EXPECT_TRUE(EnumerateFolderWithFacts(dir.gbkFolder(), [&](const FolderEntry& e) {
    const PathFacts p = ReadPathFacts(dir.gbkFolder() + e.name);
    EXPECT_EQ(e.facts.attributes, p.attributes) << e.name;
    EXPECT_EQ(e.facts.size, p.size) << e.name;
    for (int k = 0; k < 3; ++k) {
      const FileTimeValue t = e.facts.times[k] == kNoTime
                                  ? FileTimeValue{}
                                  : FromUnix(e.facts.times[k] / 1000, static_cast<std::uint32_t>(e.facts.times[k] % 1000) * 1000000u);
      EXPECT_EQ(t, p.times[static_cast<std::size_t>(k)]) << e.name << ' ' << k;
    }
    EXPECT_EQ(e.isFolder, e.name == "sub");
    EXPECT_EQ(e.identity, e.isFolder ? FileIdentity{} : ReadIdentity(dir.gbkFolder() + e.name)) << e.name;
    ++seen;
    return true;
  }));
  EXPECT_EQ(seen, 4);
  // Without facts, files carry the identity the listing gives, and folders none (a mount
  // point lists the number of the folder it covers).
  seen = 0;
  EXPECT_TRUE(EnumerateFolder(dir.gbkFolder(), [&](const FolderEntry& e) {
    EXPECT_EQ(e.identity, e.isFolder ? FileIdentity{} : ReadIdentity(dir.gbkFolder() + e.name)) << e.name;
    ++seen;
    return true;
  }));
  EXPECT_EQ(seen, 4);
}
