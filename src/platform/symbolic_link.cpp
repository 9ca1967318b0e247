#include "platform/file_system.h"
#include "platform/file_tree.h"

#include <filesystem>
#include <system_error>

namespace corvanel::platform {

std::optional<std::string> ReadSymbolicLink(std::string_view path) {
  const auto native = NativePath(path);
  if (!native) return std::nullopt;
  std::error_code ec;
  // The system's path form is UTF-8 here and on Windows; a char8_t path keeps it so there
  // (a narrow std::filesystem path would go through the ANSI code page).
  const std::filesystem::path link(std::u8string(native->begin(), native->end()));
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(link, ec))) return std::nullopt;
  const auto target = std::filesystem::read_symlink(link, ec);
  if (ec) return std::string();
  const std::u8string text = target.u8string();
  return PathFromNative(std::string(text.begin(), text.end())).value_or(std::string());
}

}  // namespace corvanel::platform
