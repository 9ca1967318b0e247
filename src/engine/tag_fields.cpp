/*
 * Maps a numeric field index to a tag record's texts in declaration order, so callers can loop up
 * to kCount. Each non-const Field forwards to its const twin.
 */
#include "engine/tag_fields.h"

namespace corvanel {

std::string& Id3v1Fields::Field(int index) {
  // The const_cast only removes the const that the forwarding call added, as this object itself is
  // not const.
  return const_cast<std::string&>(static_cast<const Id3v1Fields*>(this)->Field(index));
}

const std::string& Id3v1Fields::Field(int index) const {
  switch (index) {
    case 0: return tagId;
    case 1: return title;
    case 2: return artist;
    case 3: return album;
    case 4: return year;
    case 5: return comment;
    case 6: return zeroByte;
    case 7: return track;
    // Any index outside 0 to 7, negative ones included, gives genre.
    default: return genre;
  }
}

std::string& Id3v2Fields::Field(int index) {
  return const_cast<std::string&>(static_cast<const Id3v2Fields*>(this)->Field(index));
}

const std::string& Id3v2Fields::Field(int index) const {
  switch (index) {
    case 0: return tagId;
    case 1: return title;
    case 2: return artist;
    case 3: return originArtist;
    case 4: return composer;
    case 5: return album;
    case 6: return year;
    case 7: return comment;
    case 8: return lyrics;
    case 9: return track;
    case 10: return genre;
    case 11: return url;
    case 12: return rightsNotice;
    // Likewise, any index outside 0 to 12 gives encodedBy.
    default: return encodedBy;
  }
}

}  // namespace corvanel
