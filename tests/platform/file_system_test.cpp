#include "platform/file_system.h"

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

#include <fstream>

using namespace corvanel::platform;
using corvanel::test::G;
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
  EXPECT_EQ(RenameNoReplace(d + "a.txt", d + "b.txt"), RenameError::TargetExists);
  EXPECT_EQ(dir.read("a.txt"), "first");
  EXPECT_EQ(dir.read("b.txt"), "second");
  EXPECT_EQ(RenameNoReplace(d + "a.txt", d + G("新.txt")), RenameError::None);
  EXPECT_EQ(dir.read("新.txt"), "first");
  EXPECT_EQ(RenameNoReplace(d + "gone.txt", d + "x.txt"), RenameError::SourceMissing);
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
  EXPECT_EQ(ReadAttributes(d + "missing"), kAttrInvalid);

  EXPECT_TRUE(SetAttributes(d + "ro.txt", kAttrNormal));
  EXPECT_EQ(ReadAttributes(d + "ro.txt"), kAttrNormal);
  EXPECT_TRUE(SetAttributes(d + "plain.txt", kAttrReadOnly));
  EXPECT_EQ(ReadAttributes(d + "plain.txt"), kAttrReadOnly);
  // A dot name is always hidden; clearing that cannot be done and is reported.
  EXPECT_FALSE(SetAttributes(d + ".hidden", kAttrNormal));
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
  FileTimes times;
  EXPECT_TRUE(ReadFileTimes(d + "f.txt", times));
  EXPECT_GT(times[2].year, 2000);
  EXPECT_FALSE(ReadFileTimes(d + "folder", times));
  EXPECT_TRUE(times[2].isZero());
  EXPECT_FALSE(ReadFileTimes(d + "ro.txt", times));
  EXPECT_TRUE(times[0].isZero() && times[1].isZero() && times[2].isZero());
  EXPECT_FALSE(SetFileTimes(d + "ro.txt", {}));
#endif
}

TEST(FileSystem, SetFileTimesWritesAccessAndModificationAndKeepsInvalidOnes) {
  TempDir dir;
  const std::string path = dir.gbkFolder() + "f.txt";
  dir.write("f.txt");
  FileTimes before;
  ASSERT_TRUE(ReadFileTimes(path, before));
  FileTimeValue t{2010, 5, 0, 12, 14, 30, 5, 123};
  // Creation left invalid (zero): unchanged; access invalid (hour 24): unchanged.
  FileTimeValue badHour = t;
  badHour.hour = 24;
  ASSERT_TRUE(SetFileTimes(path, {FileTimeValue{}, badHour, t}));
  FileTimes after;
  ASSERT_TRUE(ReadFileTimes(path, after));
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2].year, 2010);
  EXPECT_EQ(after[2].milliseconds, 123);
  EXPECT_EQ(after[2].dayOfWeek, 3);  // 2010-05-12 was a Wednesday
  // Written back as read, nothing changes.
  ASSERT_TRUE(SetFileTimes(path, {after[0], after[1], after[2]}));
  FileTimes again;
  ASSERT_TRUE(ReadFileTimes(path, again));
  EXPECT_EQ(again, after);
#ifdef _WIN32
  // The creation time is set like the others.
  if (corvanel::test::RunningUnderWine()) GTEST_SKIP() << "Wine does not set creation times";
  ASSERT_TRUE(SetFileTimes(path, {t, after[1], after[2]}));
  ASSERT_TRUE(ReadFileTimes(path, again));
  EXPECT_EQ(again[0], t);
#else
  // The birth time cannot be set: asking for another one is a failure, not a silent success.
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
  EXPECT_EQ(ReadFilePrefix(dir.gbkFolder() + "f.txt", 4), "0123");
  EXPECT_FALSE(ReadWholeFile(dir.gbkFolder() + "missing"));
  EXPECT_FALSE(ReadWholeFile(dir.gbkFolder()));  // a folder
}
