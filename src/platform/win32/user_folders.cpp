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

std::string UserStateFolder() {
  if (auto local = fromEnvironment(L"LOCALAPPDATA"); !local.empty()) return local;
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
  auto utf8 = n > 0 ? win32::WideToUtf8(std::wstring_view(temp, n)) : std::nullopt;
  std::string folder = utf8 ? *utf8 : std::string(".");
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

}  // namespace corvanel::platform
