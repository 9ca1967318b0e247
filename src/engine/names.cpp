/*
 * Splits a name into main part and extension, and judges whether a new name must be refused. Both
 * walk GBK characters, so a trail byte never counts as "/", "." or a forbidden character.
 * SplitFileName drops any directory part before splitting. IsUnsafeName combines a blanks-only
 * test, the two dot names and a per-character check.
 */
#include "engine/names.h"

#include "engine/gbk_text.h"
#include "platform/name_rules.h"

namespace corvanel {

std::size_t FindLastSeparator(std::string_view path) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); i += GbkCharLength(path, i))
    if (path[i] == '/') last = i;
  return last;
}

bool SplitFileName(std::string_view name, std::string& main, std::string& ext) {
  if (name.empty()) return false;
  if (auto slash = FindLastSeparator(name); slash != std::string_view::npos) {
    // A trailing slash leaves no name, so the result is false; otherwise "dir/a.b.txt" splits into
    // "a.b" and "txt", and ".rc" into an empty main and "rc".
    if (slash + 1 == name.size()) return false;
    name = name.substr(slash + 1);
  }
  const auto dot = GbkFindLast(name, ".");
  if (dot == std::string_view::npos) {
    main.assign(name);
    ext.clear();
  } else {
    main.assign(name.substr(0, dot));
    ext.assign(name.substr(dot + 1));
  }
  return true;
}

namespace {

// Only blanks: ASCII spaces and tabs, and the full-width space (GBK A1 A1).
bool onlyBlanks(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ' ' || name[i] == '\t') continue;
    if (name[i] == '\xA1' && i + 1 < name.size() && name[i + 1] == '\xA1') {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

bool IsUnsafeName(std::string_view name) {
  // An empty name counts as blanks-only, because onlyBlanks finds nothing to reject.
  if (onlyBlanks(name) || name == "." || name == "..") return true;
  for (std::size_t i = 0; i < name.size(); i += GbkCharLength(name, i))
    if (name[i] == '\0' || name[i] == '/' || platform::IsForbiddenInName(name[i])) return true;
  return false;
}

}  // namespace corvanel
