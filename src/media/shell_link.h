// Shortcut files: the Shell Link binary format of Windows .lnk files (header, the target
// ID list skipped by its size, the LinkInfo structure's local base path and common path
// suffix, in the ANSI code page or UTF-16 as the structure says), and ShortcutTarget,
// which also answers for symbolic links.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

struct ShellLinkTarget {
  // The target in the link's ANSI code page (GBK here), when the link gives it that way.
  std::string ansi;
  // The target as UTF-16 code units, when the LinkInfo carries the Unicode fields; it is
  // then the one to use.
  std::u16string unicode;
  bool hasUnicode = false;
};

// Parses a whole .lnk file. No value when the bytes are no shell link, are cut short, a
// size or offset points outside its structure, or there is no LinkInfo with a path.
// Never reads outside `data`.
std::optional<ShellLinkTarget> ParseShellLink(std::string_view data);

// The target of a shortcut file (GBK path), or empty: for a symbolic link the path it
// holds, for a .lnk file from Windows the path its LinkInfo gives. The path is trimmed of
// spaces and gets ".lnk" appended when its last part has no ".".
std::string ShortcutTarget(std::string_view path);

}  // namespace corvanel
