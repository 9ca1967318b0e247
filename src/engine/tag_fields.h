// The in-memory pair of MP3 tag records: nine ID3v1 texts and fourteen ID3v2 texts, raw
// GBK bytes. A plain value; every holder owns its own copy.
#pragma once

#include <array>
#include <string>

namespace corvanel {

struct Id3v1Fields {
  std::string tagId;  // "TAG" after a successful read; never written from this field
  std::string title;
  std::string artist;
  std::string album;
  std::string year;
  std::string comment;
  std::string zeroByte;
  std::string track;
  std::string genre;

  static constexpr int kCount = 9;
  std::string& Field(int index);
  const std::string& Field(int index) const;
  bool operator==(const Id3v1Fields&) const = default;
};

struct Id3v2Fields {
  std::string tagId;  // "ID3" after a successful read; never written from this field
  std::string title;
  std::string artist;
  std::string originArtist;
  std::string composer;
  std::string album;
  std::string year;
  std::string comment;
  std::string lyrics;
  std::string track;
  std::string genre;
  std::string url;
  std::string rightsNotice;
  std::string encodedBy;

  static constexpr int kCount = 14;
  std::string& Field(int index);
  const std::string& Field(int index) const;
  bool operator==(const Id3v2Fields&) const = default;
};

struct TagFields {
  Id3v1Fields id3v1;
  Id3v2Fields id3v2;
  bool operator==(const TagFields&) const = default;
};

}  // namespace corvanel
