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

 private:
  std::string path_;
};

struct CliResult {
  int status = 0;
  std::string out;
  std::string err;
};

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
