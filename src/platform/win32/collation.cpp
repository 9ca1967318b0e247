// The Chinese collation of Windows (zh-CN), ignoring letter case.
#include "platform/collation.h"

#include "platform/text_codec.h"
#include "platform/win32/wide.h"

#include <windows.h>

namespace corvanel::platform {
namespace {

constexpr DWORD kFlags = LINGUISTIC_IGNORECASE;

// GBK goes to UTF-8 and then to UTF-16. Text that fails either step becomes an empty string, so it
// compares like empty text.
std::wstring wide(std::string_view gbk) {
  const auto utf8 = GbkToUtf8(gbk);
  if (!utf8) return {};
  return win32::Utf8ToWide(*utf8).value_or(std::wstring{});
}

}  // namespace

// Lengths are passed explicitly, so embedded NULs take part in the comparison.
int CompareText(std::string_view a, std::string_view b) {
  const std::wstring wa = wide(a), wb = wide(b);
  const int r = ::CompareStringEx(L"zh-CN", kFlags, wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                                  static_cast<int>(wb.size()), nullptr, nullptr, 0);
  if (r == CSTR_LESS_THAN) return -1;
  if (r == CSTR_GREATER_THAN) return 1;
  if (r == CSTR_EQUAL) return 0;
  return a < b ? -1 : a > b ? 1 : 0;  // a failed comparison falls back to the bytes
}

std::string CollationKey(std::string_view gbk) {
  const std::wstring w = wide(gbk);
  // The first call, with no buffer, returns the key size in bytes; the second fills the key. A key
  // that cannot be built falls back to the GBK bytes.
  const int size = ::LCMapStringEx(L"zh-CN", LCMAP_SORTKEY | kFlags, w.c_str(), static_cast<int>(w.size()),
                                   nullptr, 0, nullptr, nullptr, 0);
  if (size <= 0) return std::string(gbk);
  std::string key(static_cast<std::size_t>(size), '\0');
  ::LCMapStringEx(L"zh-CN", LCMAP_SORTKEY | kFlags, w.c_str(), static_cast<int>(w.size()),
                  reinterpret_cast<LPWSTR>(key.data()), size, nullptr, nullptr, 0);
  // The key's trailing zero byte is dropped, so keys compare bytewise without it.
  if (!key.empty() && key.back() == '\0') key.pop_back();
  return key;
}

}  // namespace corvanel::platform
