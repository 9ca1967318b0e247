// Moving, copying and deleting files and whole folders, and creating symbolic links, for
// the file operations on the list's rows. Paths are GBK. Nothing existing at a target is
// ever replaced, and symbolic links are never followed: a link is copied, moved or
// removed as a link, so what it points to is untouched.
#pragma once

#include "platform/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvanel::platform {

// Each call fails as Exists (something is at the target), Missing, UnsafeName (a path
// with no system form or no name), TooLong, NoSpace, Unsupported (neither a file, a link
// nor a folder) or Other.
// Copies a file, a symbolic link or a folder with its whole tree to `to`, which must not
// exist. Regular files keep their permission bits, access and modification times and
// attributes. On failure whatever the copy created is removed. With `flush`, the copy is
// on the disk when it returns.
Status CopyEntry(std::string_view from, std::string_view to, bool flush = false);

// Renames `from` to `to`; across file systems it copies completely, flushes the copy, and
// only then removes the original. A failed copy leaves the original in place and removes
// the partial copy.
Status MoveEntry(std::string_view from, std::string_view to);

// Removes a file or a symbolic link, or a folder with all its contents.
Status RemoveEntry(std::string_view path);

// Creates a symbolic link at `link` that points to `target`.
Status CreateSymbolicLink(std::string_view link, std::string_view target);

// What the symbolic link at `path` points to (GBK, as stored in the link), empty when that
// cannot be read or converted; no value when `path` is no symbolic link.
std::optional<std::string> ReadSymbolicLink(std::string_view path);

}  // namespace corvanel::platform
