#include "media/id3v1.h"

namespace corvanel {

// Not built yet: reading finds no block, writing changes nothing.
bool ReadId3v1(std::string_view, Id3v1Fields&) { return false; }
bool WriteId3v1(std::string_view, const Id3v1Fields&) { return false; }

}  // namespace corvanel
