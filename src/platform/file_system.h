// The file system as the program sees it: GBK paths with "/" as separator, attribute
// words, file times through a handle opened for reading and writing, a rename that never
// replaces an existing file, enumeration and whole-file reads.
//
// Every path argument is GBK; it is converted to the system's form here. A path that
// cannot be converted makes the operation fail.
#pragma once

#include "platform/durable_write.h"
#include "platform/file_time.h"
#include "platform/result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanel::platform {

inline constexpr char kSeparator = '/';
// The separator the system's users see in paths ("\\" on Windows).
#ifdef _WIN32
inline constexpr char kShownSeparator = '\\';
#else
inline constexpr char kShownSeparator = '/';
#endif
// Gives the separators of a path text (GBK or UTF-8) the form users see. Both encodings
// hold "/" only as that character.
inline void ShowSeparators(std::string& text, std::size_t from = 0) {
  if constexpr (kShownSeparator != kSeparator)
    for (std::size_t i = from; i < text.size(); ++i)
      if (text[i] == kSeparator) text[i] = kShownSeparator;
}

enum Attribute : std::uint32_t {
  kAttrReadOnly = 1,
  kAttrHidden = 2,
  kAttrSystem = 4,
  kAttrDirectory = 16,
  kAttrArchive = 32,
  kAttrNormal = 128,
  // In a row's facts: the attributes were not read (every bit set).
  kAttrInvalid = 0xFFFFFFFFu,
};

// The attribute word of a path (symbolic links are not followed).
Result<std::uint32_t> ReadAttributes(std::string_view path);
// Sets read-only (owner write permission) and the hidden, system and archive bits
// (kept in the user.DOSATTRIB extended attribute). The directory bit is a fact of the file
// and is ignored. Fails when any requested change could not be made.
Status SetAttributes(std::string_view path, std::uint32_t attributes);

// Reads the three times through a handle opened for reading and writing; fails when that
// open fails (folders, read-only files, missing files). Creation is the birth time where
// the file system records one, else zero.
Result<FileTimes> ReadFileTimes(std::string_view path);
// Sets the times; fewer than three values are padded with zeros. A value that is not a
// valid date and time leaves that time unchanged. Creation time cannot be set on this
// platform: asking to change it to another value than it has is a failure.
// Fails when the file cannot be opened for reading and writing or a time cannot be set.
Status SetFileTimes(std::string_view path, std::vector<FileTimeValue> times);

// Everything the loader needs of one path in one pass.
struct PathFacts {
  std::uint32_t attributes = kAttrInvalid;
  std::int64_t size = -1;
  FileTimes times{};
  bool timesRead = false;
};
PathFacts ReadPathFacts(std::string_view path);

// Identity of a file, to make sure a later action meets the same file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool valid = false;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity ReadIdentity(std::string_view path);

// Whether a path is a folder, with its identity, in one query (symbolic links not
// followed). `readable` is false when the path cannot be read.
struct EntryKind {
  bool readable = false;
  bool isFolder = false;
  FileIdentity identity;
};
EntryKind ReadEntryKind(std::string_view path);

// Renames `from` to `to`; an existing `to` is never replaced (Reason::Exists).
Status RenameNoReplace(std::string_view from, std::string_view to);

bool PathExists(std::string_view path);
bool IsFolder(std::string_view path);  // follows symbolic links
Result<std::int64_t> FileSize(std::string_view path);

// A time as milliseconds since 1970-01-01 UTC; in a row's facts, kNoTime: not read.
inline constexpr std::int64_t kNoTime = INT64_MIN;
// What the loader needs of one entry, as numbers: the attribute word (kAttrInvalid when
// the entry cannot be read), the size (0 for folders, -1 when unreadable) and the three
// times (read where the open-for-reading-and-writing rule of ReadFileTimes would let them
// be read, else kNoTime).
struct EntryFacts {
  std::uint32_t attributes = kAttrInvalid;
  std::int64_t size = -1;
  std::int64_t times[3] = {kNoTime, kNoTime, kNoTime};  // created, accessed, modified
};
struct FolderEntry {
  std::string name;  // GBK
  bool isFolder = false;
  // A file's identity as the listing gives it, the same as ReadIdentity would read at that
  // moment; not valid for folders, nor where the listing gives none or the file system's
  // listing is not known to agree with what it reports for the file itself.
  FileIdentity identity;
  EntryFacts facts;  // filled by EnumerateFolderWithFacts only
};
// Enumerates the entries of a folder (without "." and ".."), in name order
// (platform/name_order.h), whatever order the file system gives them. `onEntry` returns
// false to stop; the result is then false. Names that do not convert to GBK are not given
// to `onEntry`; their raw bytes are added to `unconvertible` when it is not null. A folder
// that cannot be opened gives no entries.
bool EnumerateFolder(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry,
                     std::vector<std::string>* unconvertible = nullptr);
// The same, with each entry's facts read as the folder is read, relative to its handle.
bool EnumerateFolderWithFacts(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry,
                              std::vector<std::string>* unconvertible = nullptr);

// The whole file, or its first `maxBytes` bytes.
Result<std::string> ReadWholeFile(std::string_view path, std::size_t maxBytes = SIZE_MAX);

// Byte-range access to a regular file; symbolic links are followed.
// The length of the file; fails when it is no readable regular file.
Result<std::int64_t> RegularFileLength(std::string_view path);
// Up to `count` bytes from `offset`.
Result<std::string> ReadFileRange(std::string_view path, std::uint64_t offset, std::size_t count);
// Up to `count` bytes from the start of the file, ending where the file's first hole
// starts: a sparse file gives only what it holds, never the zeros of a hole, so a length
// taken from the file's own bytes cannot make the reader allocate more than is stored.
Result<std::string> ReadFileHead(std::string_view path, std::size_t count);
// Writes `data` at `offset` into an existing regular file, which must open for reading
// and writing. When the write stops part way, the file is cut back to `restoreLength`
// if one is given (an append that failed leaves the file as it was).
Status WriteFileAt(std::string_view path, std::uint64_t offset, std::string_view data,
                 std::optional<std::uint64_t> restoreLength = std::nullopt);

// Replaces the first `removeBytes` bytes of a regular file by `head`; the rest of the
// file is kept byte for byte, holes staying holes. A complete new copy is written beside
// the file under a name derived from the file's own (a copy left by an interrupted
// rewrite is removed by the next one), given the file's owner, group, permission bits and
// every extended attribute, flushed, and put in place only while the name still refers to
// the file that was read; a failure at any point leaves the original whole. The file must
// open for reading and writing and have one link; a symbolic link is followed and stays
// a link. Fails as Missing (the file is gone, or another file took its name during the
// rewrite), Permission (not writable, or its owner, group or extended attributes cannot
// be kept), HardLinked, or Other (not a regular file, a read or write error, a full disk).
// The copy is flushed through DurableWrite, which tells `watch` with the file's system
// path once the copy is complete and durable, before it is put in place.
Status ReplaceFileHead(std::string_view path, std::uint64_t removeBytes, std::string_view head,
                       DurableWatch* watch = nullptr);

// The system's form of a GBK path (UTF-8 here), or no value.
std::optional<std::string> NativePath(std::string_view gbkPath);
// The GBK form of a system path, or no value.
std::optional<std::string> PathFromNative(std::string_view nativePath);

// An absolute, normalised GBK form of a path given on the command line (native bytes).
std::optional<std::string> AbsolutePathFromNative(std::string_view nativePath);

}  // namespace corvanel::platform
