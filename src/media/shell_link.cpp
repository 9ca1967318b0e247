#include "media/shell_link.h"

#include "platform/file_system.h"
#include "platform/text_codec.h"

#include <filesystem>
#include <system_error>

namespace corvanel {
namespace {

// UTF-16 to UTF-8; an unpaired surrogate makes the text unusable.
std::optional<std::string> utf8Of(const std::u16string& units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return std::nullopt;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// A .lnk file from Windows is small; anything bigger is not read whole.
constexpr std::size_t kMaxLinkBytes = 1 << 20;

}  // namespace

std::string ShortcutTarget(std::string_view path) {
  const std::size_t first = path.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::string p(path.substr(first, path.find_last_not_of(' ') - first + 1));
  const std::size_t dot = p.rfind('.');
  const std::size_t sep = p.rfind('/');
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) p += ".lnk";

  const auto native = platform::NativePath(p);
  if (!native) return {};
  std::error_code ec;
  // The system's path form is UTF-8 here and on Windows; a char8_t path keeps it so there
  // (a narrow std::filesystem path would go through the ANSI code page).
  const std::filesystem::path linkPath(std::u8string(native->begin(), native->end()));
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(linkPath, ec))) {
    const auto target = std::filesystem::read_symlink(linkPath, ec);
    if (ec) return {};
    const std::u8string text = target.u8string();
    return platform::PathFromNative(std::string(text.begin(), text.end())).value_or(std::string());
  }
  const auto bytes = platform::ReadWholeFile(p, kMaxLinkBytes);
  if (!bytes) return {};
  const auto link = ParseShellLink(*bytes);
  if (!link) return {};
  if (link->hasUnicode) {
    if (auto utf8 = utf8Of(link->unicode)) return platform::Utf8ToGbk(*utf8).value_or(std::string());
    return {};
  }
  return link->ansi;
}

}  // namespace corvanel
