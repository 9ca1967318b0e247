// Command-line inputs that must be refused or shown faithfully: preset files that are not
// bounded regular files, dates with trailing text, names that do not convert.
#include "platform/file_system.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <fstream>

using corvanel::test::RunCli;
using corvanel::test::TempDir;

namespace {

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

// A device would be read without end, a FIFO would wait for a writer forever.
TEST(CliInput, PresetMustBeARegularFileOfAtMostOneMebibyte) {
#ifdef _WIN32
  GTEST_SKIP() << "FIFOs and /dev/zero are POSIX";
#else
  TempDir dir;
  dir.write("a.txt");
  const std::string fifo = dir.path() + "/preset.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir.write("big.ini", "[替换]\n" + std::string(1024 * 1024, ';'));
  const std::string folder = dir.mkdir("presets");
  const struct {
    std::string preset;
    std::string error;
  } cases[] = {
      {"/dev/zero", "corvanel-cli: 预设文件不是普通文件: /dev/zero"},
      {fifo, "corvanel-cli: 预设文件不是普通文件: " + fifo},
      {folder, "corvanel-cli: 预设文件不是普通文件: " + folder},
      {big, "corvanel-cli: 预设文件超过 1 MiB: " + big},
  };
  for (const auto& c : cases) {
    const auto r = RunCli({"preview", "--preset", c.preset, "--panel", "替换", dir.path() + "/a.txt"});
    EXPECT_EQ(r.status, 2) << c.preset;
    EXPECT_EQ(firstLine(r.err), c.error);
    EXPECT_EQ(r.out, "");
  }
#endif
}

TEST(CliInput, DateWithTrailingTextIsAUsageError) {
  TempDir dir;
  dir.write("a.txt");
  for (const char* value : {"2023-01-01xyz", "2023-01-01T", "2023-01-01T10:00:00Z", "2023-01-01 "}) {
    const auto r = RunCli({"preview", "--panel", "增强", "--set", "选择框修改修改时间=1", "--set",
                           std::string("日期框修改时间_日期=") + value, dir.path() + "/a.txt"});
    EXPECT_EQ(r.status, 2) << value;
    EXPECT_EQ(firstLine(r.err), "corvanel-cli: 控件 日期框修改时间_日期 需要日期 YYYY-MM-DD 或 YYYY-MM-DDTHH:MM:SS")
        << value;
  }
  for (const char* value : {"2023-01-01", "2023-01-01T10:00:00"}) {
    const auto r = RunCli({"preview", "--panel", "增强", "--set", "选择框修改修改时间=1", "--set",
                           std::string("日期框修改时间_日期=") + value, dir.path() + "/a.txt"});
    EXPECT_EQ(r.status, 0) << value << r.err;
  }
}

// The folder stays as the system spells it, and only the bytes that are no text are escaped.
TEST(CliInput, UnconvertibleNameIsShownWithItsBadBytesEscaped) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16: a name with bytes that are no text cannot be made";
#else
  TempDir dir;
  dir.write("中文/bad\xE9.txt");
  const std::string folder = dir.path() + "/中文";
  const auto text = RunCli({"list", folder});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.err, "文件名无法在 GBK 与系统编码之间无损转换，未载入: " + folder + "/bad\\xE9.txt\n");
  const auto json = RunCli({"list", "--json", folder});
  const auto from = json.out.find("\"unconvertible\": ");
  ASSERT_NE(from, std::string::npos) << json.out;
  EXPECT_EQ(json.out.substr(from, json.out.find(']', from) + 1 - from),
            "\"unconvertible\": [\"" + folder + "/bad\\\\xE9.txt\"]");
#endif
}

// Paths are shown with the system's own separator, in the text rows and in the JSON.
TEST(CliInput, FolderColumnShowsTheSystemsSeparator) {
  TempDir dir;
  dir.write("sub/a.txt");
  std::string folder = dir.path() + "/sub/";
  for (auto& c : folder)
    if (c == '/' || c == '\\') c = corvanel::platform::kShownSeparator;
  const auto text = RunCli({"list", dir.path() + "/sub"});
  ASSERT_EQ(text.status, 0) << text.err;
  const std::string firstLine = text.out.substr(0, text.out.find('\n'));
  EXPECT_EQ(firstLine.substr(firstLine.rfind('\t') + 1), folder);
  // The one row's "folder" value, whole, as JSON spells it.
  const auto json = RunCli({"list", "--json", dir.path() + "/sub"});
  const std::string key = "\"folder\": \"";
  const auto from = json.out.find(key);
  ASSERT_NE(from, std::string::npos) << json.out;
  const auto to = json.out.find("\", \"ticked\"", from);
  ASSERT_NE(to, std::string::npos) << json.out;
  std::string escaped;
  for (const char c : folder) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  EXPECT_EQ(json.out.substr(from + key.size(), to - from - key.size()), escaped);
}
