/*
 * Looks up a file extension's description in the registry's file classes. The GBK extension goes
 * through wide form for the lookup, and the registry text comes back to GBK. Any failed step, or
 * an empty class or description, gives an empty string.
 */
#include "platform/file_types.h"

#include "platform/text_codec.h"
#include "platform/win32/wide.h"

#include <windows.h>

namespace corvanel::platform {
namespace {

std::optional<std::wstring> readClassesValue(const std::wstring& key) {
  wchar_t value[512];
  // The size is in bytes, as RegGetValueW expects. A value that does not fit the buffer fails the
  // call and gives nullopt.
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

}  // namespace

// The registry's file classes: HKEY_CLASSES_ROOT\.ext names a class whose default value is
// the description.
std::string LookUpFileType(std::string_view extension) {
  std::string description;
  if (!extension.empty()) {
    if (auto wide = win32::WidePath(extension)) {
      if (auto className = readClassesValue(L"." + *wide); className && !className->empty())
        if (auto text = readClassesValue(*className); text && !text->empty())
          if (auto utf8 = win32::WideToUtf8(*text))
            if (auto gbk = Utf8ToGbk(*utf8)) description = *gbk;
    }
  }
  return description;
}

}  // namespace corvanel::platform
