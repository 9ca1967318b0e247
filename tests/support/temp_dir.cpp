#include "support/temp_dir.h"

#include "cli/cli.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace corvanel::test {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "corvanel-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only folders would stop the removal.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string TempDir::gbkFolder() const { return platform::Gbk(path_) + "/"; }

std::string TempDir::write(const std::string& relative, const std::string& content) const {
  const fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  return p.string();
}

std::string TempDir::mkdir(const std::string& relative) const {
  const fs::path p = fs::path(path_) / relative;
  fs::create_directories(p);
  return p.string();
}

std::string TempDir::read(const std::string& relative) const {
  std::ifstream in(fs::path(path_) / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::exists(const std::string& relative) const {
  std::error_code ec;
  return fs::symlink_status(fs::path(path_) / relative, ec).type() != fs::file_type::not_found;
}

std::vector<std::string> TempDir::list(const std::string& relative) const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(path_) / relative)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string TempDir::tree() const {
  std::vector<std::string> lines;
  for (const auto& e : fs::recursive_directory_iterator(path_)) {
    std::string line = fs::relative(e.path(), path_).string();
    if (e.is_directory()) {
      line += '/';
    } else {
      const std::string content = read(fs::relative(e.path(), path_).string());
      if (!content.empty()) line += '\t' + content;
    }
    lines.push_back(std::move(line));
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& line : lines) out += line + '\n';
  return out;
}

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string Normalise(std::string text, const TempDir& dir) {
  replaceAll(text, dir.journal(), "$JOURNAL");
  replaceAll(text, dir.path(), "$DIR");
  // A time column: "星期" and the weekday, a separator, then the date and time in units.
  static const std::regex kTime("星期[^ ,\t\"]*[ ,]-?[0-9]+年[0-9]+月[0-9]+日[0-9]+时[0-9]+分[0-9]+秒[0-9]+毫秒");
  return std::regex_replace(text, kTime, "<time>");
}

CliResult RunCli(const std::vector<std::string>& args) {
  ::setenv("CORVANEL_FIXED_TICK", "0", 0);
  std::ostringstream out, err;
  CliResult r;
  r.status = cli::Run(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::string G(const std::string& utf8) { return platform::Gbk(utf8); }
std::string U(const std::string& gbk) { return platform::GbkToUtf8Lossy(gbk); }

}  // namespace corvanel::test
