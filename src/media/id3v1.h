// The 128-byte ID3v1 block at the end of an MP3 file.
#pragma once

#include "media/tag_fields.h"

#include <string_view>

namespace corvanel {

bool ReadId3v1(std::string_view path, Id3v1Fields& fields);
bool WriteId3v1(std::string_view path, const Id3v1Fields& fields);

}  // namespace corvanel
