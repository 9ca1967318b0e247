// The descriptive name of a file type, by extension, from the system's type registry
// (the shared MIME database here), in Chinese where the database has it.
#pragma once

#include <string>
#include <string_view>

namespace corvanel::platform {

// GBK text, or empty when the system knows no type for the extension. Thread-safe and
// cached per extension.
std::string FileTypeDescription(std::string_view extension);

}  // namespace corvanel::platform
