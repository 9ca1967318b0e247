// Reading and writing the ID3v2 tag of a file.
#include "media/id3v2.h"

#include "platform/file_system.h"

namespace corvanel {

bool ReadId3v2(std::string_view path, Id3v2Fields& fields) {
  const auto size = platform::RegularFileLength(path);
  if (!size || *size < static_cast<std::int64_t>(kId3v2HeaderSize)) return false;
  const auto header = platform::ReadFileRange(path, 0, kId3v2HeaderSize);
  if (!header || header->size() != kId3v2HeaderSize) return false;
  const auto length = Id3v2BlockLength(*header, static_cast<std::uint64_t>(*size));
  if (!length) return false;
  // The block ends where the file's data ends: a hole of a sparse file holds no frames,
  // and a size value taken from the file never makes the reader allocate more than it holds.
  const auto block = platform::ReadFileHead(path, static_cast<std::size_t>(*length));
  if (!block) return false;
  ParseId3v2Block(*block, fields);
  return true;
}

platform::Status WriteId3v2(std::string_view path, const Id3v2Fields& fields, platform::DurableWatch* watch) {
  using platform::Reason;
  const auto tag = RenderId3v2(fields);
  if (!tag) return platform::Failure{Reason::Other, "the fields do not fit an ID3v2 tag"};
  const auto size = platform::RegularFileLength(path);
  if (!size) return platform::PathExists(path) ? Reason::Other : Reason::Missing;
  const auto header = platform::ReadFileRange(path, 0, kId3v2HeaderSize);
  if (!header) return Reason::Other;
  std::uint64_t skip = 0;
  if (header->size() >= 3 && header->compare(0, 3, "ID3") == 0) {
    // The old tag goes as far as its size value says; a size past the end of the file
    // cannot be removed.
    skip = header->size() == kId3v2HeaderSize ? DecodeSyncsafe(std::string_view(*header).substr(6, 4)) : 0;
    if (skip > static_cast<std::uint64_t>(*size))
      return platform::Failure{Reason::Other, "the old tag's size runs past the end of the file"};
  }
  // The new tag and the audio after the old one go into a complete new copy of the file.
  return platform::ReplaceFileHead(path, skip, *tag, watch);
}

}  // namespace corvanel
