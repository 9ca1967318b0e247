// The ID3v2 tag at the start of an MP3 file.
//
// Written form: "ID3" 03 00 00, the size value (frames + 10) as a syncsafe integer, the
// frames (id, 32-bit big-endian body length, two zero flag bytes, body), then 126 zero
// bytes of padding after the declared end. Texts are raw GBK bytes with encoding byte 0.
// The reader takes the size bytes as a plain big-endian number and finds each frame by
// searching the tag bytes for its id.
#pragma once

#include "engine/tag_fields.h"
#include "platform/durable_write.h"
#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

inline constexpr std::size_t kId3v2HeaderSize = 10;
inline constexpr std::size_t kId3v2Padding = 126;

// The length of the block the reader takes from a file that starts with `header` (at
// least its first 10 bytes) and is `fileLength` bytes long: the size bytes as a plain
// big-endian number. No value when there is no "ID3" header or the block would run past
// the end of the file.
std::optional<std::uint64_t> Id3v2BlockLength(std::string_view header, std::uint64_t fileLength);

// Fills `fields` from a block (the file's first bytes, header included, as long as
// Id3v2BlockLength says). Every field is set; one whose frame is absent is empty.
void ParseId3v2Block(std::string_view block, Id3v2Fields& fields);

// Both steps over a whole file held in memory. False, with `fields` untouched, when the
// data holds no tag the reader accepts.
bool ParseId3v2(std::string_view file, Id3v2Fields& fields);

// The text of the first frame `frameId` found anywhere in `block`, or "".
std::string FindFrameText(std::string_view block, std::string_view frameId);
// Skips leading zero bytes, then returns the bytes up to the next zero byte or the end.
std::string FrameBodyToText(std::string_view bytes);
// The 7 bytes after a frame id: body length `n` big-endian, flags 00 00, encoding 00.
std::string EncodeFrameSize(std::uint32_t n);

// A 28-bit value as four bytes of 7 bits, most significant first; and back.
std::string EncodeSyncsafe(std::uint32_t value);
std::uint32_t DecodeSyncsafe(std::string_view fourBytes);

// The complete tag for `fields` (header, frames, padding), or no value when there is
// nothing to write (no non-empty field other than the genre) or the tag would be too
// large for its size field.
std::optional<std::string> RenderId3v2(const Id3v2Fields& fields);

// File access; each call opens and closes the file. The path is GBK.
bool ReadId3v2(std::string_view path, Id3v2Fields& fields);
// Replaces the file's tag (its first S bytes, S being the old size value) or puts a new
// tag in front of the contents. The new contents go into a new copy of the file, which
// takes its place only when complete (platform::ReplaceFileHead): on any failure the old
// file stays as it was, and the failure says why (Other for a tag that cannot be
// written: nothing to write, an old size value past the end of the file).
// `watch` is told when the new copy is durable.
platform::Status WriteId3v2(std::string_view path, const Id3v2Fields& fields, platform::DurableWatch* watch = nullptr);

}  // namespace corvanel
