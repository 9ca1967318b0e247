// The 128-byte ID3v1 block at the end of an MP3 file.
//
// Layout (offsets within the block): "TAG" 0..2, title 3..32, artist 33..62, album 63..92,
// year 93..96, comment 97..124, then one byte each for the byte before the track, the
// track and the genre. Texts are zero-padded raw GBK bytes.
#pragma once

#include "engine/tag_fields.h"
#include "platform/result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

inline constexpr std::size_t kId3v1Size = 128;

// Fills `fields` from the last 128 bytes of `data` (the end of a file, or the block
// alone). False, with `fields` untouched, when there are fewer than 128 bytes or the
// block does not start with "TAG".
bool ParseId3v1(std::string_view data, Id3v1Fields& fields);

// The 128-byte block for `fields`, or no value when the record cannot be written: a text
// wider than its field, a byte value that is no number in 0..255, or nothing to write
// (title, artist, album, year and comment all empty).
std::optional<std::string> RenderId3v1(const Id3v1Fields& fields);

// File access; each call opens and closes the file. The path is GBK.
bool ReadId3v1(std::string_view path, Id3v1Fields& fields);
// Overwrites the file's block, or appends one when it has none. A failure leaves the file
// as it was.
platform::Status WriteId3v1(std::string_view path, const Id3v1Fields& fields);

}  // namespace corvanel
