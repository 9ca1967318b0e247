// The descriptive name of a file type, by extension, from the system's type registry (the
// shared MIME database on POSIX, the registry's file classes on Windows), in Chinese where
// it has one.
#pragma once

#include <string>
#include <string_view>

namespace corvanel::platform {

// GBK text, or empty when the system knows no type for the extension. Thread-safe and
// cached per extension.
std::string FileTypeDescription(std::string_view extension);

// The system's own lookup behind it, per platform, uncached.
std::string LookUpFileType(std::string_view extension);

}  // namespace corvanel::platform
