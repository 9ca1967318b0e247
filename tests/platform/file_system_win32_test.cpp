// The Windows platform layer: attributes from the system, times through a handle opened
// for reading and writing, long paths and names outside GBK. Windows only.
#include "platform/file_system.h"

#include "support/outcome.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef _WIN32

#include <windows.h>

using namespace corvanel::platform;
using corvanel::test::G;
using corvanel::test::kSucceeded;
using corvanel::test::Outcome;
using corvanel::test::TempDir;

TEST(FileSystemWin32, AttributeWordsComeFromTheSystem) {
  TempDir dir;
  const std::string d = dir.gbkFolder();
  dir.write("plain.txt");
  dir.mkdir("folder");
  EXPECT_EQ(ReadAttributes(d + "folder"), kAttrDirectory);
  EXPECT_EQ(Outcome(ReadAttributes(d + "missing")), Reason::Missing);
  ASSERT_TRUE(SetAttributes(d + "plain.txt", kAttrReadOnly | kAttrHidden | kAttrArchive));
  EXPECT_EQ(ReadAttributes(d + "plain.txt"), kAttrReadOnly | kAttrHidden | kAttrArchive);
  // A read-only file gives no times and takes none.
  EXPECT_FALSE(ReadFileTimes(d + "plain.txt"));
  EXPECT_FALSE(SetFileTimes(d + "plain.txt", {}));
  EXPECT_FALSE(ReadPathFacts(d + "plain.txt").timesRead);
  ASSERT_TRUE(SetAttributes(d + "plain.txt", kAttrNormal));
  // Wine reads a file without stored attributes as archive.
  EXPECT_EQ(ReadAttributes(d + "plain.txt"), corvanel::test::RunningUnderWine() ? kAttrArchive : kAttrNormal);
  EXPECT_TRUE(ReadFileTimes(d + "plain.txt"));
  EXPECT_FALSE(ReadFileTimes(d + "folder"));
}

TEST(FileSystemWin32, LongPathsAndNamesOutsideGbk) {
  TempDir dir;
  // Deeper than MAX_PATH (260 characters): the layer reaches it through the \\?\ form.
  std::string relative;
  for (int i = 0; i < 6; ++i) relative += "乗車文件" + std::string(40, 'x') + "/";
  std::string native = "\\\\?\\" + dir.path() + "/" + relative;
  for (auto& c : native)
    if (c == '/') c = '\\';
  const std::filesystem::path deep(std::u8string(native.begin(), native.end()));
  ASSERT_TRUE(std::filesystem::create_directories(deep));
  std::ofstream(deep / u8"𠀀淺水灣.txt", std::ios::binary) << "abc";
  const std::string folder = dir.gbkFolder() + G(relative);
  ASSERT_GT(folder.size(), 300u);
  const std::string outside = folder + G("𠀀淺水灣.txt");
  EXPECT_EQ(FileSize(outside), 3);
  EXPECT_EQ(ReadWholeFile(outside), std::string("abc"));
  EXPECT_EQ(Outcome(RenameNoReplace(outside, folder + G("乗.txt"))), kSucceeded);
  EXPECT_EQ(ReadWholeFile(folder + G("乗.txt")), std::string("abc"));
  const FileIdentity id = ReadIdentity(folder + G("乗.txt"));
  EXPECT_TRUE(id.valid);
  EXPECT_EQ(ReadEntryKind(folder + G("乗.txt")).identity, id);
  std::vector<std::string> names;
  EnumerateFolder(folder, [&](const FolderEntry& e) {
    names.push_back(e.name);
    return true;
  });
  EXPECT_EQ(names, std::vector<std::string>{G("乗.txt")});
  // The deep chain is taken down level by level through the \\?\ form: the standard
  // library's remove_all spins without end on such a path under Wine.
  ASSERT_TRUE(::DeleteFileW((deep / u8"乗.txt").c_str()));
  std::filesystem::path level = deep.parent_path();  // without the trailing separator
  for (int i = 0; i < 6; ++i, level = level.parent_path()) ASSERT_TRUE(::RemoveDirectoryW(level.c_str()));
}

#endif
