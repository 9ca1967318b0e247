// Conversion between the GBK byte strings used inside the program and UTF-8 at its
// boundaries (file names on POSIX, terminal output, the window's QString side).
//
// GBK is taken as the two-byte part of GB18030; names outside GBK travel as GB18030
// four-byte sequences, so every valid UTF-8 text has a GBK-side form. Conversion is
// strict: malformed input, or a result that does not convert back to the exact input,
// yields no value. A name is never silently altered.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvanel::platform {

std::optional<std::string> Utf8ToGbk(std::string_view utf8);
std::optional<std::string> GbkToUtf8(std::string_view gbk);
// The same, appended to `out` (no allocation once `out` has room); false, and `out` as it
// was, when the text does not convert.
bool AppendGbkAsUtf8(std::string_view gbk, std::string& out);

// UTF-16 code units to UTF-8; no value when a surrogate is unpaired.
std::optional<std::string> Utf16ToUtf8(std::u16string_view units);

// For the program's own texts (messages, captions), which are written in UTF-8 in the
// source and always convert. Meant for `static const` locals: it converts every call.
std::string Gbk(std::string_view utf8Literal);

// GBK text for display where a lossy form is acceptable (diagnostics): bytes that do not
// convert are shown as \xNN.
std::string GbkToUtf8Lossy(std::string_view gbk);
void AppendGbkAsUtf8Lossy(std::string_view gbk, std::string& out);

// A system name or path (UTF-8 bytes) for display: valid UTF-8 as it is, every byte that is
// not part of a valid sequence as \xNN.
std::string EscapedNativeText(std::string_view raw);

}  // namespace corvanel::platform
