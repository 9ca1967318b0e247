// Reading and writing the ID3v1 block of a file.
#include "media/id3v1.h"

#include "platform/file_system.h"

namespace corvanel {

bool ReadId3v1(std::string_view path, Id3v1Fields& fields) {
  const auto length = platform::RegularFileLength(path);
  if (!length || *length < static_cast<std::int64_t>(kId3v1Size)) return false;
  const auto block = platform::ReadFileRange(path, static_cast<std::uint64_t>(*length) - kId3v1Size, kId3v1Size);
  if (!block || block->size() != kId3v1Size) return false;
  return ParseId3v1(*block, fields);
}

platform::Status WriteId3v1(std::string_view path, const Id3v1Fields& fields) {
  const auto block = RenderId3v1(fields);
  if (!block) return platform::Failure{platform::Reason::Other, "the fields do not fit an ID3v1 block"};
  const auto length = platform::RegularFileLength(path);
  if (!length) return length.status();
  const auto size = static_cast<std::uint64_t>(*length);
  bool replace = false;
  if (size >= kId3v1Size) {
    const auto head = platform::ReadFileRange(path, size - kId3v1Size, 3);
    replace = head && *head == "TAG";
  }
  // An append that stops part way (disk full) is taken back, so the file ends as before.
  if (replace) return platform::WriteFileAt(path, size - kId3v1Size, *block);
  return platform::WriteFileAt(path, size, *block, size);
}

}  // namespace corvanel
