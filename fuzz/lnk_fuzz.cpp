// libFuzzer target: the Shell Link (.lnk) parser.
#include "media/shell_link.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto link = corvanel::ParseShellLink(bytes)) {
    // A target is made of bytes of the input: it cannot be longer than the input.
    if (link->ansi.size() > size || link->unicode.size() * 2 > size) std::abort();
  }
  return 0;
}
