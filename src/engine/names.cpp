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

bool IsUnsafeName(std::string_view name) {
  return name.empty() || name == "." || name == ".." ||
         name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos;
}

}  // namespace corvanel
