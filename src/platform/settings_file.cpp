/*
 * Reads and writes profile values by loading the whole file on each call, splitting it into lines
 * and scanning for the section header and key. A write changes or inserts one key=value line in
 * that list, joins the lines with CRLF, and hands the text to ReplaceNativeFile. A file that
 * cannot be read gives the default on reads and an empty start on writes.
 */
#include "platform/settings_file.h"

#include "platform/native_file.h"

#include "platform/text_codec.h"

#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include <unistd.h>

namespace corvanel::platform {
namespace {

// Spaces and tabs are trimmed at both ends, and a carriage return at the end as well.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// ASCII letters only: GBK trail bytes may fall in the ASCII letter range, but a lead byte
// is always above 0x80, so both halves of a character compare by the same rule.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Splits on LF and drops one trailing CR per line. "a\n\nb" gives "a", "" and "b", and a final
// newline adds no empty line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The section name of a "[name]" line.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  // "[]" is the shortest header, and text after the first ']' is ignored, so "[ Main ] x" gives
  // "Main".
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

// Key and value of a "key=value" line.
bool keyValueOf(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view t = trim(line);
  // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c"; comments and lines
  // without '=' are skipped.
  if (t.empty() || t.front() == ';') return false;
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = trim(t.substr(0, eq));
  value = trim(t.substr(eq + 1));
  return true;
}

}  // namespace

SettingsFile::SettingsFile(std::string nativePath) : path_(std::move(nativePath)) {}

const std::string& SettingsFile::TrueText() {
  static const std::string text = Gbk("真");
  return text;
}
const std::string& SettingsFile::FalseText() {
  static const std::string text = Gbk("假");
  return text;
}

std::string SettingsFile::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const {
  const auto text = ReadNativeFile(path_);
  if (!text) return std::string(defaultValue);
  bool inSection = false;
  for (const std::string& line : splitLines(*text)) {
    if (auto name = sectionOf(line)) {
      // A later header with the same name enters the section again, and the first matching key in
      // the file wins.
      inSection = equalNoCase(*name, section);
      continue;
    }
    std::string_view k, v;
    if (inSection && keyValueOf(line, k, v) && equalNoCase(k, key)) {
      // A value in matching double quotes is given without them.
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return std::string(v);
    }
  }
  return std::string(defaultValue);
}

Status SettingsFile::WriteString(std::string_view section, std::string_view key,
                               std::string_view value) const {
  std::vector<std::string> lines;
  if (auto text = ReadNativeFile(path_)) lines = splitLines(*text);

  // The value is written exactly as given, without quotes.
  const std::string entry = std::string(key) + "=" + std::string(value);
  bool inSection = false;
  bool sectionFound = false;
  bool written = false;
  std::size_t insertAt = 0;  // after the last non-blank line of the section
  for (std::size_t i = 0; i < lines.size() && !written; ++i) {
    if (auto name = sectionOf(lines[i])) {
      // The scan ends at the next header after the first matching section, so later sections of
      // the same name are not searched.
      if (inSection) break;
      inSection = equalNoCase(*name, section);
      if (inSection) {
        sectionFound = true;
        // insertAt starts right below the header, so an empty section gets the entry directly
        // under it.
        insertAt = i + 1;
      }
      continue;
    }
    if (!inSection) continue;
    std::string_view k, v;
    if (keyValueOf(lines[i], k, v) && equalNoCase(k, key)) {
      // The whole line is rewritten, so its spacing and quotes are not kept.
      lines[i] = entry;
      written = true;
    } else if (!trim(lines[i]).empty()) {
      // Trailing blank lines stay after an inserted entry. With the header at 0, "a=1" at 1, a
      // blank at 2 and the next header at 3, the entry goes in at 2.
      insertAt = i + 1;
    }
  }
  if (!written) {
    if (sectionFound) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    } else {
      // A blank line separates the new section from the text before it.
      if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
      lines.push_back("[" + std::string(section) + "]");
      lines.push_back(entry);
    }
  }

  std::string out;
  for (const auto& line : lines) {
    out += line;
    // Every line ends in CRLF, including the last, so a file with LF endings is rewritten with
    // CRLF.
    out += "\r\n";
  }

  return ReplaceNativeFile(path_, out);
}

}  // namespace corvanel::platform
