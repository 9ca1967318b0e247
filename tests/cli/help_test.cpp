// What a newcomer reads: help, version, the pages and their controls, the errors that name
// the way out, and the bash completion. Whole outputs are compared with the files in help/.
#include "run/panel_registry.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unicode/uvernum.h>
#endif

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using corvanel::test::RunCli;
using corvanel::test::TempDir;

namespace {

// Reads a file of help/ under the test source folder whole and byte for byte. If the file cannot
// be opened, EXPECT_TRUE fails the current test and an empty string comes back, so the comparison
// that follows fails too.
std::string golden(const std::string& name) {
  // Through a UTF-8 path: the file names are Chinese, and a narrow path on Windows is in
  // the ANSI code page.
  const std::string path = std::string(CORVANEL_TEST_SOURCE_DIR) + "/help/" + name;
  std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// getline splits on newlines, so a final newline adds no empty element, while a blank line in the
// middle does.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The text of a JSON string literal starting at `quote` (escapes as the writer makes them).
std::string jsonString(const std::string& s, std::size_t quote) {
  std::string out;
  // The loop stops at the first unescaped quote or at the end of s, so an unterminated literal
  // yields everything after the opening quote.
  for (std::size_t i = quote + 1; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // After a backslash, the next character decides the result. n, r and t give control characters
    // and u reads four hex digits. Anything else, such as a quote or a backslash, stands for
    // itself.
    const char e = s[++i];
    if (e == 'n') out += '\n';
    else if (e == 'r') out += '\r';
    else if (e == 't') out += '\t';
    else if (e == 'u') {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 4), nullptr, 16));
      i += 4;
    } else out += e;
  }
  return out;
}

std::string field(const std::string& line, const std::string& key) {
  const auto at = line.find("\"" + key + "\": \"");
  return at == std::string::npos ? std::string("<none>") : jsonString(line, at + key.size() + 4);
}

#ifndef _WIN32
// The script runs under bash -c inside single quotes, so it must contain none itself. stderr is
// merged into stdout, and the exit status is appended as a last "status N" line, so one comparison
// checks both output and status.
std::string shell(const std::string& script) {
  std::string out;
  FILE* p = popen(("bash -c '" + script + "' 2>&1").c_str(), "r");
  // The <popen> marker matches no expected string, so a failure to start bash fails the
  // comparison.
  if (!p) return "<popen>";
  std::array<char, 4096> buffer{};
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), p)) out.append(buffer.data(), n);
  const int status = pclose(p);
  // pclose returns a wait status, and WEXITSTATUS extracts the exit code from it.
  return out + "status " + std::to_string(WEXITSTATUS(status)) + "\n";
}

#endif

}  // namespace

// Each case checks the status and the whole of stdout and stderr, and a null golden name means
// that stream must be empty. Cases that share a golden file show that aliases print identical
// text: --help, -h and help, and page 替换 named by title or by its number 2.
TEST(CliHelp, OutputsAreWhole) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // golden file of stdout, or null for empty
    const char* err;  // golden file of stderr, or null for empty
  };
  const Case cases[] = {
      {{"--help"}, 0, "help.txt", nullptr},
      {{"-h"}, 0, "help.txt", nullptr},
      {{"help"}, 0, "help.txt", nullptr},
      {{"help", "undo"}, 0, "help-undo.txt", nullptr},
      {{"panels"}, 0, "panels.txt", nullptr},
      {{"panels", "替换"}, 0, "panels-替换.txt", nullptr},
      {{"panels", "2"}, 0, "panels-替换.txt", nullptr},
      {{"panels", "--json"}, 0, "panels.json", nullptr},
      {{"panels", "拼音", "--json"}, 0, "panels-拼音.json", nullptr},
      {{"preview", "--panel", "替换", "--set", "编辑框替换元=x", dir.path()}, 2, nullptr, "unknown-control.err"},
      {{"preview", "--panel", "替", dir.path()}, 2, nullptr, "unknown-page.err"},
      {{"preview", "--panel", "替换", "--set", "编辑框替换源=a", "--set", "编辑框替换次数=2x", dir.path()}, 2,
       nullptr, "bad-number.err"},
  };
  for (const auto& c : cases) {
    const auto r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.out, c.out ? golden(c.out) : "") << c.args[0];
    EXPECT_EQ(r.err, c.err ? golden(c.err) : "") << c.args[0];
  }
}

// Every misuse of help, panels and --version exits with 2 and leaves stdout empty. stderr ends
// with the pointer to --help, and the unknown-page message lists pages by number and title.
TEST(CliHelp, ErrorsOfTheHelpCommandsAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"help", "frob"},
       "corvanel-cli: 未知命令: frob\n可用的命令: list, preview, rename, undo, tags, panels, help, --version\n"
       "用法见 corvanel-cli --help\n"},
      {{"panels", "不存在"},
       "corvanel-cli: 未知页: 不存在\n可用的页: 0 过滤, 1 常用, 2 替换, 3 删除, 4 大小写, 5 清除, 6 插入, 7 增强, "
       "8 媒体, 9 互调, 10 拼音, 11 其他, 12 正则, 13 元变量\n用法见 corvanel-cli --help\n"},
      {{"panels", "--frob"}, "corvanel-cli: 未知选项: --frob\n用法见 corvanel-cli --help\n"},
      {{"--version", "x"}, "corvanel-cli: 多余的参数: x\n用法见 corvanel-cli --help\n"},
  };
  for (const auto& c : cases) {
    const auto r = RunCli(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(CliHelp, VersionNamesTheProgramAndItsLibraries) {
  const auto r = RunCli({"--version"});
  EXPECT_EQ(r.status, 0);
  const auto l = lines(r.out);
#ifdef _WIN32
  // The Windows build links neither library and names none.
  EXPECT_EQ(l, std::vector<std::string>{"Quenby系列之Corvanel v1.5.5.1209"});
#else
  // Outside Windows, the output is exactly three lines: the program, the ICU version compiled in
  // through U_ICU_VERSION, and a Qt Core 6 version. The Qt version is matched by pattern, so any
  // 6.x.y passes.
  ASSERT_EQ(l.size(), 3u) << r.out;
  EXPECT_EQ(l[0], "Quenby系列之Corvanel v1.5.5.1209");
  EXPECT_EQ(l[1], "ICU " U_ICU_VERSION);
  EXPECT_TRUE(std::regex_match(l[2], std::regex("Qt Core 6\\.[0-9]+\\.[0-9]+"))) << l[2];
#endif
}

// Every control `panels PAGE` lists is taken by --set with its listed default, on every
// page, and `--names` lists the same controls.
TEST(CliHelp, EveryListedControlTakesItsDefault) {
  TempDir dir;
  dir.write("a.txt");
  // panels --names prints one page title per line, and the registry is expected to hold 14 pages.
  const auto titles = lines(RunCli({"panels", "--names"}).out);
  ASSERT_EQ(titles.size(), 14u);
  int controls = 0;
  for (const auto& title : titles) {
    const auto r = RunCli({"panels", title, "--json"});
    ASSERT_EQ(r.status, 0) << title;
    std::vector<std::string> args = {"list", "--panel", title};
    std::vector<std::string> names;
    for (const auto& line : lines(r.out)) {
      // Only lines that begin with two spaces and the name key count as controls, so each control
      // object must sit on its own indented line of the JSON.
      if (line.rfind("  {\"name\": ", 0) != 0) continue;
      names.push_back(field(line, "name"));
      args.push_back("--set");
      // Each control is set to its own listed default. A default that --set rejects makes the list
      // run fail, and its stderr is shown.
      args.push_back(names.back() + "=" + field(line, "default"));
    }
    // panels --names TITLE must list the same controls, in the same order, as the JSON.
    EXPECT_EQ(lines(RunCli({"panels", "--names", title}).out), names) << title;
    controls += static_cast<int>(names.size());
    args.push_back(dir.path());
    const auto run = RunCli(args);
    EXPECT_EQ(run.status, 0) << title << "\n" << run.err;
  }
  // The total is checked to be above 100, so output that matches no control line cannot pass by
  // comparing empty lists.
  EXPECT_GT(controls, 100);
}

// The manual names every page of the registry, in page order, and their page numbers.
TEST(CliHelp, ManualPageListsTheRegistryPages) {
  const std::string path = std::string(CORVANEL_SOURCE_DIR) + "/docs/corvanel-cli.1";
  std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  const std::vector<std::string> manual = lines(text.str());
  // The manual is compared with PanelTable, so adding, renaming or reordering a page requires
  // changing these two lines of docs/corvanel-cli.1.
  const auto& pages = corvanel::PanelTable();
  ASSERT_FALSE(pages.empty());
  std::string titles;
  for (const auto& def : pages) titles += (titles.empty() ? "" : " ") + def.title;
  // The page list is the one line that opens with "(" and the first page's title.
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < manual.size(); ++i)
    if (manual[i].rfind("(" + pages.front().title + " ", 0) == 0) at.push_back(i);
  // Exactly one line may start with "(" plus the first title and a space; any other count fails
  // before the line is compared.
  ASSERT_EQ(at.size(), 1u);
  ASSERT_LT(at[0] + 1, manual.size());
  EXPECT_EQ(manual[at[0]], "(" + titles + ") or by their");
  // The second line names the highest page number, the page count minus one, which is 13 for 14
  // pages.
  EXPECT_EQ(manual[at[0] + 1],
            "numbers 0 to " + std::to_string(pages.size() - 1) + ", controls by their control names such as");
}

TEST(CliHelp, BashCompletion) {
#ifdef _WIN32
  GTEST_SKIP() << "the completion script runs in bash, which a Windows build does not have";
#else
  const std::string script = std::string(CORVANEL_SOURCE_DIR) + "/data/completion/corvanel-cli";
  // bash -n only parses the script, so this catches syntax errors without running anything.
  EXPECT_EQ(shell("bash -n " + script), "status 0\n");
  // Each case sources the script and sets COMP_WORDS to the CLI path plus the case's words, which
  // end in ")" to close the array. It then sets COMP_CWORD to the index of the word being
  // completed, calls _corvanel_cli and prints COMPREPLY one entry per line.
  const std::string complete = "source " + script + "; COMP_WORDS=(" + CORVANEL_CLI_PATH + " ";
  const std::string print = "; _corvanel_cli; printf \"%s\\n\" \"${COMPREPLY[@]}\"";
  struct Case {
    std::string words;
    int cword;
    std::string expected;
  };
  // The program path is word 0, so "pr" is word 1. Control names are completed with a trailing
  // "=", and a prefix that is itself a control name is offered along with the longer names.
  const Case cases[] = {
      {"preview --panel 替)", 3, "替换\nstatus 0\n"},
      {"pr)", 1, "preview\nstatus 0\n"},
      {"--v)", 1, "--version\nstatus 0\n"},
      {"rename --panel 拼音 --set 单选框拼音全)", 5,
       "单选框拼音全部大写=\n单选框拼音全部小写=\n单选框拼音全首大写=\nstatus 0\n"},
      {"list --set 选择框按属性)", 3,
       "选择框按属性=\n选择框按属性存档=\n选择框按属性目录=\n选择框按属性系统=\n选择框按属性隐藏=\n选择框按属性只读=\n"
       "status 0\n"},
      {"panels 元)", 2, "元变量\nstatus 0\n"},
      {"undo --j)", 2, "--journal\n--json\nstatus 0\n"},
      {"list --so)", 2, "--sort\nstatus 0\n"},
      {"list --sort 修改)", 3, "修改日期\nstatus 0\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shell(complete + c.words + "; COMP_CWORD=" + std::to_string(c.cword) + print), c.expected)
        << c.words;
#endif
}
