// The command line as a user runs it: load, filter, preview, rename, undo, exit statuses.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using corvanel::test::RunCli;
using corvanel::test::TempDir;

TEST(Cli, ReplacePanelPreviewRenameAndUndo) {
  TempDir dir;
  dir.write("banana.txt", "b");
  dir.write("a.b.txt", "ab");
  const std::string j = dir.path() + ".journal";

  // Replacing "a" with "aa" in the main name only: "banana" becomes "baanaanaa", and "a.b.txt" has
  // main name "a.b", giving "aa.b.txt".
  auto r = RunCli({"preview", "--panel", "替换", "--set", "单选框替换主名=1", "--set", "编辑框替换源=a",
                   "--set", "编辑框替换标=aa", dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("banana.txt >>> baanaanaa.txt\n"), std::string::npos);
  EXPECT_NE(r.out.find("a.b.txt >>> aa.b.txt\n"), std::string::npos);
  EXPECT_NE(r.out.find("预览完毕\r\n2 个文件参与执行\r\n总耗时 "), std::string::npos);
  // A preview leaves the files on disk as they were.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.b.txt", "banana.txt"}));

  // Without the main-name option, the dots in the extensions are replaced too, so "a.b.txt"
  // becomes "a_b_txt".
  r = RunCli({"rename", "--journal", j, "--panel", "2", "--set", "编辑框替换源=.", "--set", "编辑框替换标=_",
              dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a_b_txt", "banana_txt"}));
  EXPECT_NE(r.out.find("更名完毕\r\n2 个文件参与执行"), std::string::npos);

  r = RunCli({"undo", "--journal", j});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.b.txt", "banana.txt"}));
  // Undo restores both names and leaves the contents as they were.
  EXPECT_EQ(dir.read("banana.txt"), "b");
  EXPECT_NE(r.out.find("撤销完毕\r\n2 个文件参与执行"), std::string::npos);

  // The journal has already been undone, so a second undo is refused with status 1.
  r = RunCli({"undo", "--journal", j});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("操作错误\n当前不可撤销。"), std::string::npos);
  std::filesystem::remove(j);
}

TEST(Cli, FilterPageControlsNarrowAFolderRead) {
  TempDir dir;
  dir.write("a.txt");
  dir.write("b.ini");
  dir.write("c.TXT");
  dir.write("d");
  // "真" is accepted as true. The suffix list "txt|ini" keeps a.txt and b.ini, while c.TXT is left
  // out, so the suffix match here is case-sensitive. d has no extension and is dropped too.
  auto r = RunCli({"list", "--json", "--set", "选择框允许过滤=1", "--set", "选择框按类型=真", "--set",
                   "编辑框后缀=txt|ini", "--set", "编辑框前缀=*", dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"name\": \"a.txt\""), std::string::npos);
  EXPECT_NE(r.out.find("\"name\": \"b.ini\""), std::string::npos);
  EXPECT_EQ(r.out.find("c.TXT"), std::string::npos);
  EXPECT_EQ(r.out.find("\"name\": \"d\""), std::string::npos);
  EXPECT_NE(r.out.find("\"summary\": \"载入完毕\\r\\n\\r\\n共载入 2 个文件"), std::string::npos);
  // A file given as a PATH is taken as dropped: never filtered.
  r = RunCli({"list", "--set", "选择框允许过滤=1", "--set", "选择框按类型=1", "--set", "编辑框后缀=ini",
              dir.path() + "/c.TXT", dir.path()});
  // c.TXT is listed despite the "ini" filter, while a.txt from the folder is filtered out.
  EXPECT_NE(r.out.find("c.TXT\t"), std::string::npos);
  EXPECT_NE(r.out.find("b.ini\t"), std::string::npos);
  EXPECT_EQ(r.out.find("a.txt\t"), std::string::npos);
}

TEST(Cli, ExitStatuses) {
  TempDir dir;
  dir.write("x1.txt");
  dir.write("x2.txt");
  const std::string j = dir.path() + ".journal";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  // Status 2 marks usage errors, such as unknown names, out-of-range values, an indexed control, a
  // radio set to 0 or a missing path. Status 1 marks errors reported by the operation, and status
  // 3 a rename with failures.
  const Case cases[] = {
      {{"frobnicate"}, 2, "未知命令"},
      {{"list", "--nope", dir.path()}, 2, "未知选项"},
      {{"preview", dir.path()}, 2, "--panel"},
      {{"preview", "--panel", "不存在", dir.path()}, 2, "未知页"},
      {{"preview", "--panel", "替换", "--set", "编辑框不存在=1", dir.path()}, 2, "编辑框不存在"},
      {{"preview", "--panel", "替换", "--set", "单选框替换主名=2", dir.path()}, 2, "单选框替换主名"},
      {{"list", dir.path() + "/missing"}, 2, "路径不存在"},
      {{"preview", "--panel", "替换", "--set", "选择框替换区分大小写[0]=1", dir.path()}, 2,
       "选择框替换区分大小写"},
      {{"preview", "--panel", "替换", "--set", "单选框替换文件名=0", "--set", "编辑框替换源=x", dir.path()}, 2,
       "单选框替换文件名"},
      {{"list", "--set", "单选框KB=0", dir.path()}, 2, "单选框KB"},
      {{"undo", "--journal", j, "--set", "单选框标签版本2=0"}, 2, "单选框标签版本2"},
      {{"preview", "--panel", "替换", dir.path()}, 1, "参数设置不正确\n错误信息：替换源不能为空"},
      {{"preview", "--panel", "过滤", dir.path()}, 1, "尚未指定更名类型\n您尚未选定控制面板里的焦点更名板块"},
      {{"preview", "--panel", "正则", dir.path()}, 1, ""},
      {{"preview", "--panel", "替换", "--set", "编辑框替换源=x", "--set", "选择框允许过滤=1", "--set",
        "选择框按类型=1", "--set", "编辑框后缀=none", dir.path()},
       1, "尚未载入文件名"},
      {{"rename", "--journal", j, "--panel", "替换", "--set", "编辑框替换源=x1", "--set", "编辑框替换标=x2",
        dir.path()},
       3, ""},
  };
  for (const auto& c : cases) {
    const auto r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
    // An empty expected text matches any error output, so those cases check the status alone.
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  std::filesystem::remove(j);
}

TEST(Cli, RenameFailuresAreListedAndNothingIsReplaced) {
  TempDir dir;
  dir.write("x1.txt", "one");
  dir.write("x2.txt", "two");
  const std::string j = dir.path() + ".journal";
  // Renaming x1.txt to x2.txt collides with the existing x2.txt: the failure is listed, status is
  // 3, and both contents stay as they were.
  const auto r = RunCli({"rename", "--json", "--journal", j, "--panel", "替换", "--set", "编辑框替换源=x1",
                         "--set", "编辑框替换标=x2", dir.path()});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("\"failed\": 1, \"failures\": [\"x1.txt\"]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("其中更名失败 1 条\\r\\n失败列表:\\r\\n\\r\\nx1.txt"), std::string::npos);
  EXPECT_EQ(dir.read("x1.txt"), "one");
  EXPECT_EQ(dir.read("x2.txt"), "two");
  std::filesystem::remove(j);
}

TEST(Cli, PresetFileThenSetOptions) {
  TempDir dir;
  dir.write("abc.txt");
  const std::string preset = dir.path() + ".ini";
  {
    std::ofstream out(preset);
    // The preset holds the panel's own section plus an unrelated section and a comment line; the
    // later --set replaces the preset's target "X" with "Y".
    out << "[替换]\n编辑框替换源=b\n编辑框替换标=X\n; comment\n[过滤]\n选择框允许过滤=0\n";
  }
  auto r = RunCli({"preview", "--preset", preset, "--panel", "替换", "--set", "编辑框替换标=Y", dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("abc.txt >>> aYc.txt"), std::string::npos);
  std::filesystem::remove(preset);
}

TEST(Cli, UndoListsTheRecordsItCouldNotPutBack) {
  TempDir dir;
  dir.write("a1.txt");
  dir.write("b1.txt");
  const std::string j = dir.path() + ".journal";
  auto r = RunCli({"rename", "--journal", j, "--panel", "替换", "--set", "编辑框替换源=1", "--set",
                   "编辑框替换标=2", dir.path()});
  ASSERT_EQ(r.status, 0) << r.err;
  // b2.txt is deleted outside the program, so undo can restore only a1.txt: status 3, and only
  // b1.txt is named in the error output.
  std::filesystem::remove(dir.path() + "/b2.txt");  // gone since the run
  r = RunCli({"undo", "--journal", j});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a1.txt"});
  EXPECT_NE(r.err.find("b1.txt"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("a1.txt"), std::string::npos) << r.err;
  std::filesystem::remove(j);
}

TEST(Cli, ListsEachFolderInNameOrder) {
  TempDir dir;
  // The files are written in mixed order, so the listing must sort them itself.
  for (const char* name : {"旅行-011.jpg", "旅行-010.jpg", "b.txt", "_c.txt", "A.txt", "旅行-009.jpg"}) dir.write(name);
  const auto r = RunCli({"list", dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < r.out.size()) {
    const std::size_t end = r.out.find('\n', start);
    const std::string line = r.out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Each row's name is the text before its first tab.
    if (const std::size_t tab = line.find('\t'); tab != std::string::npos) names.push_back(line.substr(0, tab));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // This is not plain byte order: "_c.txt" comes after "b.txt", although '_' is below 'b' in
  // ASCII, and the numbered names come last in numeric order.
  EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "b.txt", "_c.txt", "旅行-009.jpg", "旅行-010.jpg", "旅行-011.jpg"}));
}

TEST(Cli, ANameOfBlanksIsRefused) {
  TempDir dir;
  dir.write("report", "r");
  const std::string j = dir.path() + ".journal";
  // Replacing the whole main name with three blanks would leave a name of blanks: the rename fails
  // with status 3 and the file keeps its name.
  const auto r = RunCli({"rename", "--journal", j, "--panel", "替换", "--set", "单选框替换主名=1", "--set",
                         "编辑框替换源=report", "--set", "编辑框替换标=   ", dir.path()});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"report"}));
  std::filesystem::remove(j);
}
