// libFuzzer target: the Shell Link (.lnk) parser.
#include "media/shell_link.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto link = corvanel::ParseShellLink(bytes)) {
    // A target is a base path and a suffix, each made of bytes of the input (their offsets
    // may point at the same bytes): it cannot be longer than twice the input.
    if (link->ansi.size() > 2 * size || link->unicode.size() * 2 > 2 * size) std::abort();
  }
  return 0;
}
