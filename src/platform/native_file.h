// Whole-file access for the program's own files (settings, journal, presets), whose paths
// are the system's own (they come from the environment or the command line, not from the
// list).
#pragma once

#include "platform/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvanel::platform {

// The bytes of a regular file of at most `maxBytes`. A device, a FIFO or a folder is never
// read (nor waited for): Reason::NotRegular; a longer file is refused before anything is
// read: Reason::TooLarge.
Result<std::string> ReadNativeFile(const std::string& nativePath, std::size_t maxBytes = SIZE_MAX);
// Writes the file through a new temporary file beside it (a fresh name, created
// exclusively, never through a symbolic link) that then takes its place, so a failed write
// never leaves half a file; missing parent folders are created.
Status ReplaceNativeFile(const std::string& nativePath, std::string_view data);

}  // namespace corvanel::platform
