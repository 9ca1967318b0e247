// Text helpers shared by the notification channels: GBK byte strings to the QString that
// a widget shows, and cutting a GBK text to a field size without splitting a character.
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace corvanel::shell {

// The display form of a GBK text. Bytes that do not convert are shown as \xNN rather than
// dropped, so a message is never silently shortened.
QString GbkToQString(std::string_view gbk);

// At most `maxBytes` bytes of `gbk`, ending on a character boundary.
std::string CutGbk(std::string_view gbk, std::size_t maxBytes);

// Line breaks of the program's texts ("\r\n") as a widget shows them.
QString DisplayLines(const QString& text);

}  // namespace corvanel::shell
