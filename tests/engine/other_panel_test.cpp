/*
 * Tests naming files from their content. LineOfText picks the nth line of a text, TitleOfText
 * extracts the text between the title tags, and LineOfFile and TitleOfPage read at most
 * kContentReadLimit bytes from disk. The CLI tests run the other panel over a folder. They check
 * that only files suited to the mode are renamed, that an unreadable entry yields an empty name
 * and keeps its file, and that a name containing a path separator fails without moving anything.
 */
#include "engine/other_panel.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace corvanel {
namespace {

using test::G;
using test::RunCli;
using test::TempDir;

TEST(LineOfText, Cases) {
  struct Case {
    const char* name;
    std::string text;
    int n;
    bool skipEmpty;
    bool complete;
    std::string expected;
  } cases[] = {
      {"first line", "Hello\r\n\r\nThird", 1, false, true, "Hello"},
      {"empty line", "Hello\r\n\r\nThird", 2, false, true, ""},
      {"empty line skipped", "Hello\r\n\r\nThird", 2, true, true, "Third"},
      {"last line", "Hello\r\n\r\nThird", 3, false, true, "Third"},
      {"beyond the last line", "Hello\r\n\r\nThird", 4, false, true, ""},
      {"line 0", "Hello", 0, false, true, ""},
      {"negative line", "Hello", -1, true, true, ""},
      {"only empty lines remain", "a\r\n\r\n\r\n", 2, true, true, ""},
      {"trailing line end gives an empty last line", "a\r\n", 2, false, true, ""},
      {"LF-only text is one line", "a\nb\nc", 1, false, true, "a"},
      {"LF-only text has no second line", "a\nb\nc", 2, false, true, ""},
      {"a line stops at a bare CR", "a\rb\r\nc", 1, false, true, "a"},
      {"no trimming", " a \r\nb", 1, false, true, " a "},
      {"chinese line", G("第一行\r\n第二行"), 2, false, true, G("第二行")},
      // Bytes of another encoding (UTF-8) are no GBK characters: a lead byte does not take
      // the CR after it.
      {"UTF-8 line of odd length", "\xE4\xB8\xAD\r\nabc", 1, false, true, "\xE4\xB8\xAD"},
      {"line after a UTF-8 line", "\xE4\xB8\xAD\r\nabc", 2, false, true, "abc"},
      {"empty file", "", 1, false, true, ""},
      {"cut read: the last line is not taken", "ab\r\ncd", 2, false, false, ""},
      {"cut read: earlier lines are", "ab\r\ncd", 1, false, false, "ab"},
      {"cut read: a line that ended inside", "ab\r\ncd\nef", 2, false, false, "cd"},
      {"cut read: skipping into the cut line", "ab\r\n\r\ncd", 2, true, false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LineOfText(c.text, c.n, c.skipEmpty, c.complete), c.expected) << c.name;
}

// The tags match regardless of letter case, and the content is returned byte for byte, without
// trimming or entity decoding. A title needs a closing tag after the opening one, and a stray
// closing tag before it is ignored.
TEST(TitleOfText, Cases) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"lower case", "<html><title>Hi</title></html>", "Hi"},
      {"upper case", "<HTML><TITLE>Hi</Title></HTML>", "Hi"},
      {"kept as it is", "<title> a&amp;b\r\n</title>", " a&amp;b\r\n"},
      {"no title", "<html></html>", ""},
      {"no closing tag", "<title>Hi", ""},
      {"closing tag before the opening one", "</title><title>Hi</title>", "Hi"},
      {"empty title", "<title></title>", ""},
      {"chinese title", G("<title>我的主页</title>"), G("我的主页")},
      {"UTF-8 title of odd length", "<title>\xE4\xB8\xAD</title>", "\xE4\xB8\xAD"},
      {"UTF-8 bytes before the tag", "\xE4\xB8\xAD<title>ok</title>", "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(TitleOfText(c.text), c.expected) << c.name;
}

TEST(LineOfFile, ReadsAtMostTheLimit) {
  TempDir dir;
  // The file is 10 bytes longer than the read limit: "first" is a complete line, while the run of
  // 'a' after it reaches past the part read.
  std::string big(kContentReadLimit + 10, 'a');
  big.replace(0, 7, "first\r\n");
  dir.write("big.txt", big);
  const std::string path = dir.gbkFolder() + "big.txt";
  EXPECT_EQ(LineOfFile(path, 1, false), "first");
  // The second line runs past the part read: not taken.
  EXPECT_EQ(LineOfFile(path, 2, false), "");
  // A missing file gives an empty line or title rather than an error.
  EXPECT_EQ(LineOfFile(dir.gbkFolder() + "missing.txt", 1, false), "");
  EXPECT_EQ(TitleOfPage(dir.gbkFolder() + "missing.html"), "");
}

// Builds the CLI arguments: the command and panel, each setting preceded by "--set", a journal
// only when one is given (preview passes none), then the target path.
std::vector<std::string> cli(const std::string& command, const std::string& journal,
                             std::vector<std::string> sets, const std::string& path) {
  std::vector<std::string> args = {command, "--panel", "其他"};
  for (auto& s : sets) {
    args.push_back("--set");
    args.push_back(std::move(s));
  }
  if (!journal.empty()) args.insert(args.end(), {"--journal", journal});
  args.push_back(path);
  return args;
}

TEST(OtherCli, NameFromALineOfText) {
  struct Case {
    std::vector<std::string> sets;
    const char* result;
  } cases[] = {
      {{}, "Hello.TXT"},
      {{"编辑框行数=3"}, "Third.TXT"},
      {{"编辑框行数=2", "选择框空则取下一行=1"}, "Third.TXT"},
      {{"编辑框行数=2"}, "notes.TXT"},  // empty line: skipped
      {{"编辑框行数=9"}, "notes.TXT"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.mkdir("in");
    dir.write("in/notes.TXT", "Hello\r\n\r\nThird\r\n");
    const auto r = RunCli(cli("rename", dir.path() + "/journal", c.sets, dir.path() + "/in"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.list("in"), std::vector<std::string>{c.result}) << c.result;
    EXPECT_EQ(dir.read(std::string("in/") + c.result), "Hello\r\n\r\nThird\r\n");
  }
}

TEST(OtherCli, NameFromAPageTitleAndOnlyFilesOfTheMode) {
  // Wine is skipped because this case needs a rename that only changes letter case, from "old.htm"
  // to "Old.htm".
  if (test::RunningUnderWine()) GTEST_SKIP() << "Wine does not rename a file when only the letter case changes (old.htm -> Old.htm)";
  TempDir dir;
  dir.mkdir("in");
  // Page and text files hold GBK text; their bytes are taken as they are.
  dir.write("in/page.html", G("<html><head><TITLE>我的主页</TITLE></head></html>"));
  dir.write("in/old.htm", "<title>Old</title>");
  dir.write("in/notes.txt", "Line");
  dir.mkdir("in/folder.html");
  // In title mode only the .html and .htm files are renamed. The .txt file and the folder named
  // like a page stay, so the summary counts two files.
  const auto r = RunCli(cli("rename", dir.path() + "/journal", {"单选框其他网页标题=1"}, dir.path() + "/in"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.list("in"), (std::vector<std::string>{"Old.htm", "folder.html", "notes.txt", "我的主页.html"}));
  EXPECT_NE(r.out.find("\n2 个文件参与执行"), std::string::npos) << r.out;
}

// A pipe, a dangling link and a link to the parent folder all read as empty. Preview shows only
// the extension, rename leaves the names as they are, and the run must finish rather than wait on
// the pipe.
TEST(OtherCli, UnreadableFileGivesAnEmptyName) {
#ifdef _WIN32
  GTEST_SKIP() << "named pipes and dangling symbolic links made with mkfifo/symlink are POSIX";
#else
  TempDir dir;
  dir.mkdir("in");
  ASSERT_EQ(::mkfifo((dir.path() + "/in/pipe.txt").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("nowhere.txt", (dir.path() + "/in/gone.txt").c_str()), 0);
  ASSERT_EQ(::symlink("..", (dir.path() + "/in/up.txt").c_str()), 0);
  const auto preview = RunCli(cli("preview", "", {}, dir.path() + "/in"));
  EXPECT_EQ(preview.status, 0) << preview.err;
  EXPECT_NE(preview.out.find("gone.txt >>> .txt\n"), std::string::npos) << preview.out;
  EXPECT_NE(preview.out.find("up.txt >>> .txt\n"), std::string::npos) << preview.out;
  EXPECT_NE(preview.out.find("pipe.txt >>> .txt\n"), std::string::npos) << preview.out;
  const auto rename = RunCli(cli("rename", dir.path() + "/journal", {}, dir.path() + "/in"));
  EXPECT_EQ(rename.status, 0) << rename.err;
  EXPECT_EQ(dir.list("in"), (std::vector<std::string>{"gone.txt", "pipe.txt", "up.txt"}));
#endif
}

// Titles holding "/" or "../" put the item in the failure list, and the run exits with status 3. A
// second run in line mode with "../../line" fails the same way. Afterwards nothing has moved into
// "sub" or out of the folder.
TEST(OtherCli, NameWithAPathSeparatorFailsAndMovesNothing) {
  TempDir dir;
  dir.mkdir("in/sub");
  dir.write("in/page.html", "<title>sub/x</title>");
  dir.write("in/up.html", "<title>../up</title>");
  dir.write("in/line.txt", "../../line\r\n");
  const auto r = RunCli(cli("rename", dir.path() + "/journal", {"单选框其他网页标题=1"}, dir.path() + "/in"));
  EXPECT_EQ(r.status, 3);
  const auto failures = r.out.find("失败列表:\r\n");
  ASSERT_NE(failures, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\r\npage.html", failures), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\r\nup.html", failures), std::string::npos) << r.out;
  const auto lines = RunCli(cli("rename", dir.path() + "/journal", {}, dir.path() + "/in"));
  EXPECT_EQ(lines.status, 3);
  EXPECT_NE(lines.out.find("失败列表:\r\n\r\nline.txt\n"), std::string::npos) << lines.out;
  EXPECT_EQ(dir.list("in"), (std::vector<std::string>{"line.txt", "page.html", "sub", "up.html"}));
  EXPECT_TRUE(dir.list("in/sub").empty());
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"in", "journal"}));
}

}  // namespace
}  // namespace corvanel
