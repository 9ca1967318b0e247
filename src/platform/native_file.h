// Whole-file access for the program's own files (settings, journal, presets), whose paths
// are the system's own (they come from the environment or the command line, not from the
// list).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvanel::platform {

// The file's bytes, or no value when it cannot be read.
std::optional<std::string> ReadNativeFile(const std::string& nativePath);
// Writes the file through a temporary file beside it that then takes its place, so a failed
// write never leaves half a file; missing parent folders are created.
bool ReplaceNativeFile(const std::string& nativePath, std::string_view data);

}  // namespace corvanel::platform
