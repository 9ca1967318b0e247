/*
 * Converts text between UTF-8 and UTF-16 with the Windows API, and paths between the program's GBK
 * form and the system's wide form by way of UTF-8. Invalid input in either direction gives
 * nullopt, not replacement characters.
 */
#include "platform/win32/wide.h"

#include "platform/text_codec.h"

#include <windows.h>

namespace corvanel::platform::win32 {

std::optional<std::wstring> Utf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  // This first call only measures the output length; the second call fills a buffer of exactly
  // that size.
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::optional<std::string> WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int n = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

std::optional<std::wstring> WidePath(std::string_view gbkPath) {
  const auto utf8 = GbkToUtf8(gbkPath);
  if (!utf8) return std::nullopt;
  auto wide = Utf8ToWide(*utf8);
  if (!wide) return std::nullopt;
  for (auto& c : *wide)
    if (c == L'/') c = L'\\';
  // Only drive-absolute paths such as C:\x get the prefix; relative paths and \\server paths are
  // left as they are.
  const bool driveAbsolute = wide->size() >= 3 && (*wide)[1] == L':' && (*wide)[2] == L'\\';
  if (driveAbsolute) wide->insert(0, L"\\\\?\\");
  return wide;
}

std::optional<std::string> GbkFromWide(std::wstring_view wide) {
  // Removes WidePath's prefix before the separators are turned back to "/".
  if (wide.substr(0, 4) == L"\\\\?\\") wide.remove_prefix(4);
  std::wstring copy(wide);
  for (auto& c : copy)
    if (c == L'\\') c = L'/';
  const auto utf8 = WideToUtf8(copy);
  if (!utf8) return std::nullopt;
  return Utf8ToGbk(*utf8);
}

}  // namespace corvanel::platform::win32
