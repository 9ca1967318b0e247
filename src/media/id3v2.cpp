#include "media/id3v2.h"

namespace corvanel {

// Not built yet: reading finds no tag, writing changes nothing.
bool ReadId3v2(std::string_view, Id3v2Fields&) { return false; }
bool WriteId3v2(std::string_view, const Id3v2Fields&) { return false; }

}  // namespace corvanel
