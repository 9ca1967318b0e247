/*
 * Resolves a shortcut path to its target. It trims spaces and adds ".lnk" when the last part has
 * no dot, then tries the path as a symbolic link. Otherwise it reads at most kMaxLinkBytes, parses
 * them as a Windows shell link and prefers the UTF-16 target, converted to GBK.
 */
#include "media/shell_link.h"

#include "platform/file_system.h"
#include "platform/file_tree.h"
#include "platform/text_codec.h"

namespace corvanel {
namespace {

// A .lnk file from Windows is small; anything bigger is not read whole.
constexpr std::size_t kMaxLinkBytes = 1 << 20;

}  // namespace

std::string ShortcutTarget(std::string_view path) {
  const std::size_t first = path.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::string p(path.substr(first, path.find_last_not_of(' ') - first + 1));
  const std::size_t dot = p.rfind('.');
  const std::size_t sep = p.rfind('/');
  // A dot before the last "/" belongs to a folder, so "dir.x/link" becomes "dir.x/link.lnk". Only
  // "/" is checked here.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) p += ".lnk";

  if (auto target = platform::ReadSymbolicLink(p)) return *target;
  const auto bytes = platform::ReadWholeFile(p, kMaxLinkBytes);
  if (!bytes) return {};
  const auto link = ParseShellLink(*bytes);
  if (!link) return {};
  if (link->hasUnicode) {
    // A failed conversion yields an empty string, not the ANSI path.
    if (auto utf8 = platform::Utf16ToUtf8(link->unicode)) return platform::Utf8ToGbk(*utf8).value_or(std::string());
    return {};
  }
  return link->ansi;
}

}  // namespace corvanel
