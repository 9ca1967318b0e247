// Splitting a file name into main name and extension, and telling names that would move a
// file elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace corvanel {

// The byte position of the last "/" that is a character of its own (npos when none).
std::size_t FindLastSeparator(std::string_view path);

// Splits a name at its last "."; false for an empty name or one ending with "/".
bool SplitFileName(std::string_view name, std::string& main, std::string& ext);

// A new name that would move the file elsewhere or that no one could tell from nothing:
// empty, made only of blanks (spaces, tabs, full-width spaces), ".", "..", or holding a
// path separator, a zero byte or a character the system refuses in names (walked character
// by character: the second byte of 乗, 0x5C, is no "\").
bool IsUnsafeName(std::string_view name);

}  // namespace corvanel
