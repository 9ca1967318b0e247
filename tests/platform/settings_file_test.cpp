// The profile-file semantics of the settings file: defaults, exact texts, rewriting in
// place, sections and case of names.
#include "platform/settings_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace corvanel {
namespace {

using platform::SettingsFile;
using test::G;
using test::TempDir;

// The path runs through a folder `sub` that does not exist yet, so every read must give its
// default.
TEST(SettingsFile, MissingFileSectionOrKeyGivesTheDefault) {
  TempDir dir;
  SettingsFile file(dir.path() + "/sub/Corvanel.ini");
  EXPECT_EQ(file.ReadString(G("状态条"), G("是否显示"), G("真")), G("真"));
  EXPECT_EQ(file.ReadString(G("程序操作"), G("关闭询问"), ""), "");
  EXPECT_FALSE(dir.exists("sub/Corvanel.ini")) << "reading never creates the file";

  // The write succeeds even though `sub` was missing, and the reads that follow see the written
  // key while other keys and sections still give their defaults.
  ASSERT_TRUE(file.WriteString(G("工具条"), G("是否显示"), G("假")));
  EXPECT_EQ(file.ReadString(G("状态条"), G("是否显示"), G("真")), G("真"));
  EXPECT_EQ(file.ReadString(G("工具条"), G("别的"), "x"), "x");
  EXPECT_EQ(file.ReadString(G("工具条"), G("是否显示"), G("真")), G("假"));
}

TEST(SettingsFile, WritesGbkLinesAndRewritesAKeyInPlace) {
  TempDir dir;
  SettingsFile file(dir.path() + "/Corvanel.ini");
  ASSERT_TRUE(file.WriteString(G("输入文件"), G("拖放前清空"), G("真")));
  ASSERT_TRUE(file.WriteString(G("保持前端"), G("是否保持"), G("假")));
  ASSERT_TRUE(file.WriteString(G("输入文件"), G("读入前清空"), G("假")));
  ASSERT_TRUE(file.WriteString(G("输入文件"), G("拖放前清空"), G("假")));
  // Sections appear in the order first written, and lines end in CRLF with a blank line between
  // sections. Rewriting 拖放前清空 changes its value where it stands rather than appending it.
  EXPECT_EQ(dir.read("Corvanel.ini"),
            G("[输入文件]\r\n拖放前清空=假\r\n读入前清空=假\r\n\r\n[保持前端]\r\n是否保持=假\r\n"));
}

TEST(SettingsFile, ReadsHandWrittenFilesAsProfileFunctionsDo) {
  TempDir dir;
  // The file mixes LF and CRLF lines, has spaces around section names, keys and values, repeats a
  // key, and quotes a value. Reads trim the spaces, strip the quotes and match section and key
  // names regardless of case.
  dir.write("Corvanel.ini", G("; comment\n[Other]\nkey=no\n[  程序操作 ]\n  关闭询问 =  真  \r\n"
                               "关闭询问=假\n[CASE]\nKey=\"quoted\"\n"));
  SettingsFile file(dir.path() + "/Corvanel.ini");
  EXPECT_EQ(file.ReadString(G("程序操作"), G("关闭询问"), ""), G("真")) << "first match wins";
  EXPECT_EQ(file.ReadString("case", "KEY", ""), "quoted");
  EXPECT_EQ(file.ReadString("other", "key", ""), "no");
  // A write keeps the other sections and the comment.
  ASSERT_TRUE(file.WriteString("Other", "new", "1"));
  EXPECT_EQ(file.ReadString("Other", "new", ""), "1");
  EXPECT_EQ(file.ReadString("CASE", "key", ""), "quoted");
  EXPECT_NE(dir.read("Corvanel.ini").find("; comment"), std::string::npos);
}

TEST(SettingsFile, AFailedWriteReportsFalse) {
  TempDir dir;
  dir.write("blocker", "x");
  // `blocker` is a regular file, so the settings file cannot be created under it and the write
  // must report false.
  SettingsFile file(dir.path() + "/blocker/Corvanel.ini");
  EXPECT_FALSE(file.WriteString("a", "b", "c"));
}

}  // namespace
}  // namespace corvanel
