#include "engine/names.h"

namespace corvanel {

bool SplitFileName(std::string_view name, std::string& main, std::string& ext) {
  if (name.empty() || name.back() == '/') return false;
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
  const auto dot = name.rfind('.');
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
  return onlyBlanks(name) || name == "." || name == ".." ||
         name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos;
}

}  // namespace corvanel
