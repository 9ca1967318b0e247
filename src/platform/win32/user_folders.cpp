/*
 * Gives the folder for the user's program state: the LOCALAPPDATA environment value in UTF-8. It
 * is empty when the variable is unset, too long or unconvertible.
 */
#include "platform/user_folders.h"

#include "platform/win32/wide.h"

#include <windows.h>

namespace corvanel::platform {
namespace {

std::string fromEnvironment(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2];
  const DWORD n = ::GetEnvironmentVariableW(name, value, MAX_PATH * 2);
  if (n == 0 || n >= MAX_PATH * 2) return {};
  auto utf8 = win32::WideToUtf8(std::wstring_view(value, n));
  return utf8 ? *utf8 : std::string();
}

}  // namespace

std::string UserStateFolder() { return fromEnvironment(L"LOCALAPPDATA"); }

}  // namespace corvanel::platform
