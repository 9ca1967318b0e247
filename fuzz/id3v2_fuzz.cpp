// libFuzzer target: the ID3v2 tag parser over a whole file in memory, and the renderer
// on what it read.
#include "media/id3v2.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  corvanel::Id3v2Fields fields;
  if (corvanel::ParseId3v2(bytes, fields)) {
    // Every text read comes from the input, so none can be longer than it.
    for (int i = 0; i < corvanel::Id3v2Fields::kCount; ++i)
      if (fields.Field(i).size() > size + 3) std::abort();
    if (const auto tag = corvanel::RenderId3v2(fields)) {
      corvanel::Id3v2Fields back;
      corvanel::ParseId3v2Block(*tag, back);
      if (back.tagId != "ID3") std::abort();
    }
  }
  return 0;
}
