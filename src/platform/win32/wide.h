// Between the program's GBK paths ("/" separated, "C:/" roots) and the wide-character
// paths of the system calls. The conversion goes through Unicode, so the second byte of a
// GBK character (0x5C in 乗) never turns into a separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvanel::platform::win32 {

std::optional<std::wstring> Utf8ToWide(std::string_view utf8);
std::optional<std::string> WideToUtf8(std::wstring_view wide);

// The wide form of a GBK path for the system calls: "/" becomes "\", and an absolute path
// gets the "\\?\" prefix so that long paths work.
std::optional<std::wstring> WidePath(std::string_view gbkPath);
// The GBK form of a wide name or path, "\" written as "/".
std::optional<std::string> GbkFromWide(std::wstring_view wide);

}  // namespace corvanel::platform::win32
