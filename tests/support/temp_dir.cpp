/*
 * Creates a uniquely named folder under the system temporary directory and removes it, with
 * everything below it, on destruction. In between, it writes, reads and lists files through UTF-8
 * paths with "/" separators. Every relative-path helper joins onto path_, which only the
 * constructor sets. The file also makes command output that mentions the folder comparable,
 * detects Wine, and runs the command-line entry point in this process with captured streams.
 */
#include "support/temp_dir.h"

#include "cli/cli.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <random>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace corvanel::test {
namespace {

// Paths are UTF-8 strings with "/" separators on every system; std::filesystem takes them
// as char8_t, never through the ANSI code page.
fs::path native(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
// generic_u8string uses "/" separators on Windows as well, so returned paths compare alike on
// every system.
std::string utf8Of(const fs::path& p) {
  const std::u8string s = p.generic_u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

TempDir::TempDir() {
  std::random_device random;
  // A random number names each candidate. create_directory returns false when the name is already
  // taken, so up to 100 names are tried before throwing.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("corvanel-test-" + std::to_string(random()));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      path_ = utf8Of(candidate);
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only folders would stop the removal.
  for (auto it = fs::recursive_directory_iterator(native(path_), ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(native(path_), ec);
}

std::string TempDir::gbkFolder() const { return platform::Gbk(path_) + "/"; }

std::string TempDir::write(const std::string& relative, const std::string& content) const {
  const fs::path p = native(path_) / native(relative);
  fs::create_directories(p.parent_path());
  // Binary mode writes the content bytes unchanged, with no newline translation on Windows.
  std::ofstream(p, std::ios::binary) << content;
  return utf8Of(p);
}

std::string TempDir::mkdir(const std::string& relative) const {
  const fs::path p = native(path_) / native(relative);
  fs::create_directories(p);
  return utf8Of(p);
}

std::string TempDir::read(const std::string& relative) const {
  std::ifstream in(native(path_) / native(relative), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::exists(const std::string& relative) const {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing.
  return fs::symlink_status(native(path_) / native(relative), ec).type() != fs::file_type::not_found;
}

std::vector<std::string> TempDir::list(const std::string& relative) const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(native(path_) / native(relative))) names.push_back(utf8Of(e.path().filename()));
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
  // Sorting after the walk makes the text independent of the order in which the directory is
  // iterated.
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& line : lines) out += line + '\n';
  return out;
}

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so text produced by a replacement is not searched
  // again. For example, replacing "a" by "aa" in "a" gives "aa" and stops.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string Normalise(std::string text, const TempDir& dir) {
  // The journal path is the folder path plus ".journal", so it must be replaced first. Replacing
  // the folder first would leave "$DIR.journal" behind.
  replaceAll(text, dir.journal(), "$JOURNAL");
  replaceAll(text, dir.path(), "$DIR");
  // A time column: "星期" and the weekday, a separator, then the date and time in units.
  static const std::regex kTime("星期[^ ,\t\"]*[ ,]-?[0-9]+年[0-9]+月[0-9]+日[0-9]+时[0-9]+分[0-9]+秒[0-9]+毫秒");
  return std::regex_replace(text, kTime, "<time>");
}

bool RunningUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports wine_get_version, so finding that export marks a run under Wine.
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

CliResult RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CliResult r;
  // The tick source always returns 0, so any durations the command prints come out the same on
  // every run.
  r.status = cli::Run(args, out, err, [] { return std::uint32_t{0}; });
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Both directions delegate to the platform codec. U takes the lossy conversion, so it returns text
// even for bytes that are not valid GBK.
std::string G(const std::string& utf8) { return platform::Gbk(utf8); }
std::string U(const std::string& gbk) { return platform::GbkToUtf8Lossy(gbk); }

}  // namespace corvanel::test
