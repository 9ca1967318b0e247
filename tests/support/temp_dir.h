// Test helpers: a temporary folder with small files, and the command line run in-process.
#pragma once

#include <string>
#include <vector>

namespace corvanel::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, UTF-8 (= native), without a trailing "/".
  const std::string& path() const { return path_; }
  // The folder as a GBK list folder text, ending with "/".
  std::string gbkFolder() const;
  // Creates a file (and its parent folders) under the folder; returns its full native path.
  std::string write(const std::string& relative, const std::string& content = {}) const;
  std::string mkdir(const std::string& relative) const;
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // Names in the folder (UTF-8), sorted.
  std::vector<std::string> list(const std::string& relative = {}) const;
  // Every entry below the folder, one line each, sorted: the relative path, "/" after a
  // folder, and a tab and the content after a file that is not empty.
  std::string tree() const;
  // Where a test keeps a journal for this folder: beside it, so that loads never see it.
  std::string journal() const { return path_ + ".journal"; }

 private:
  std::string path_;
};

struct CliResult {
  int status = 0;
  std::string out;
  std::string err;
};

// The figures of a command's output that vary from run to run, made fixed: the journal
// beside `dir` becomes $JOURNAL, the folder's path $DIR, and file times <time>. The
// durations are fixed by the tick source RunCli gives the command.
std::string Normalise(std::string text, const TempDir& dir);

// True when the tests run as a Windows program under Wine, which does not emulate a few
// things (a rename that changes only letter case, setting a creation time); such tests
// skip with the reason there.
bool RunningUnderWine();

// Runs corvanel-cli in this process.
CliResult RunCli(const std::vector<std::string>& args);

// GBK form of a UTF-8 literal.
std::string G(const std::string& utf8);
// UTF-8 form of GBK text.
std::string U(const std::string& gbk);

}  // namespace corvanel::test
