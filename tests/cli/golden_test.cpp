// The command line's whole output, case by case: every folder of tests/cli/cases is one
// case. Its files:
//   files.txt    the entries to create in a fresh folder, one a line: a relative path
//                ("/" at the end for a folder), optionally a tab and the file's content;
//   N.args       the arguments of step N (1, 2, ...), one a line; $DIR is the folder,
//                $JOURNAL a journal beside it, $CASE the case's own folder;
//   N.remove     optional: entries to delete from the folder before step N;
//   N.out, N.err the expected standard output and error, normalised (support/Normalise);
//   N.status     the expected exit status;
//   N.tree       optional: the folder's entries afterwards, as TempDir::tree gives them.
// CORVANEL_UPDATE_CASES=1 writes the expected files from what the command prints.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using corvanel::test::Normalise;
using corvanel::test::RunCli;
using corvanel::test::TempDir;

namespace {

std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void createFiles(const TempDir& dir, const fs::path& list) {
  for (const std::string& line : lines(readFile(list).value_or(""))) {
    if (line.empty()) continue;
    const auto tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    if (name.back() == '/') dir.mkdir(name);
    else dir.write(name, tab == std::string::npos ? std::string() : line.substr(tab + 1));
  }
}

std::vector<fs::path> caseFolders() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(CORVANEL_CLI_CASES))
    if (e.is_directory()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

void check(const fs::path& file, const std::string& actual, bool update) {
  if (update) {
    std::ofstream(file, std::ios::binary) << actual;
    return;
  }
  const auto expected = readFile(file);
  ASSERT_TRUE(expected) << "missing " << file;
  EXPECT_EQ(actual, *expected) << file;
}

void runCase(const fs::path& folder) {
  const char* updateVar = std::getenv("CORVANEL_UPDATE_CASES");
  const bool update = updateVar && std::string(updateVar) == "1";
  TempDir dir;
  createFiles(dir, folder / "files.txt");
  int step = 1;
  for (;; ++step) {
    const fs::path stem = folder / std::to_string(step);
    const auto argsText = readFile(stem.string() + ".args");
    if (!argsText) break;
    SCOPED_TRACE(stem.string());
    if (const auto remove = readFile(stem.string() + ".remove"))
      for (const auto& name : lines(*remove)) fs::remove_all(fs::path(dir.path()) / name);
    std::vector<std::string> args;
    for (std::string arg : lines(*argsText)) {
      replaceAll(arg, "$JOURNAL", dir.journal());
      replaceAll(arg, "$DIR", dir.path());
      replaceAll(arg, "$CASE", folder.string());
      args.push_back(arg);
    }
    const auto r = RunCli(args);
    check(stem.string() + ".out", Normalise(r.out, dir), update);
    check(stem.string() + ".err", Normalise(r.err, dir), update);
    check(stem.string() + ".status", std::to_string(r.status) + "\n", update);
    const fs::path tree = stem.string() + ".tree";
    if (fs::exists(tree)) check(tree, dir.tree(), update);
  }
  EXPECT_GT(step, 1) << folder << " has no 1.args";
  std::error_code ec;
  fs::remove(dir.journal(), ec);
}

}  // namespace

TEST(CliCases, WholeOutputMatches) {
  if (corvanel::test::RunningUnderWine())
    GTEST_SKIP() << "the recorded outputs hold Linux file type names and attributes (Wine gives every file the "
                    "archive attribute and its own type names)";
  const auto folders = caseFolders();
  ASSERT_FALSE(folders.empty());
  for (const auto& folder : folders) {
    SCOPED_TRACE(folder.filename().string());
    runCase(folder);
  }
}
