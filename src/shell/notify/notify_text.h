// Text helpers shared by the notification channels: cutting a GBK text to a field size
// without splitting a character, and line breaks as a widget shows them.
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace corvanel::shell {

// At most `maxBytes` bytes of `gbk`, ending on a character boundary.
std::string CutGbk(std::string_view gbk, std::size_t maxBytes);

// Line breaks of the program's texts ("\r\n") as a widget shows them.
QString DisplayLines(const QString& text);

}  // namespace corvanel::shell
