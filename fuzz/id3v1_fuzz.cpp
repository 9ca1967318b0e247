// libFuzzer target: the ID3v1 block parser, and the renderer on what it read.
#include "media/id3v1.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  corvanel::Id3v1Fields fields;
  if (corvanel::ParseId3v1(bytes, fields)) {
    // What was read renders to a block of the same length, or is refused.
    const auto block = corvanel::RenderId3v1(fields);
    if (block && block->size() != corvanel::kId3v1Size) std::abort();
  }
  return 0;
}
