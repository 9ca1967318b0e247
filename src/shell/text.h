// The window's side of the text boundary: GBK inside, QString on the widgets.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace corvanel::shell {

// For display: bytes that do not convert are shown escaped.
QString FromGbk(std::string_view gbk);
// Strict: no value when the text cannot be held as GBK (GB18030) exactly.
std::optional<std::string> ToGbk(const QString& text);
// The GBK form of one of the program's own texts.
std::string GbkOf(const QString& text);

}  // namespace corvanel::shell
