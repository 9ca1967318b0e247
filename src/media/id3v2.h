// The ID3v2 tag at the start of an MP3 file.
#pragma once

#include "media/tag_fields.h"

#include <string_view>

namespace corvanel {

bool ReadId3v2(std::string_view path, Id3v2Fields& fields);
bool WriteId3v2(std::string_view path, const Id3v2Fields& fields);

}  // namespace corvanel
