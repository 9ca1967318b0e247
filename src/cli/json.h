// A small JSON writer for the command line's --json output.
#pragma once

#include <string>
#include <string_view>

namespace corvanel::cli {

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view utf8);

}  // namespace corvanel::cli
