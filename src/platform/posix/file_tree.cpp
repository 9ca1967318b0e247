/*
 * Copies, moves, removes and links file system entries given as GBK paths. Each path is first
 * resolved into an open descriptor of its containing folder plus a final name, and all later work
 * uses the *at system calls relative to that descriptor. Copying and removal recurse through
 * folders by descriptor and never follow links. A copy keeps the source's permission bits, access
 * and modification times, and DOS attribute extended attribute, and a failed copy removes what it
 * created. A move first tries a rename that refuses to replace, and across file systems falls back
 * to a flushed copy followed by removal of the source.
 */
#include "platform/file_tree.h"

#include "platform/file_system.h"
#include "platform/posix/fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace corvanel::platform {
namespace {

// Extended attribute name whose value copyDosAttributes carries from a source to its copy.
constexpr char kDosAttributes[] = "user.DOSATTRIB";

// Maps errno values to Reason: for example ENOTEMPTY becomes Exists and EDQUOT becomes NoSpace,
// while any code not listed, EACCES included, becomes Other.
Reason fromErrno(int error) {
  switch (error) {
    case EEXIST:
    case ENOTEMPTY: return Reason::Exists;
    case ENOENT: return Reason::Missing;
    case ENAMETOOLONG: return Reason::TooLong;
    case EINVAL: return Reason::UnsafeName;
    case ENOSPC:
    case EDQUOT: return Reason::NoSpace;
    default: return Reason::Other;
  }
}

// A path split into an open folder and the name inside it.
struct Place {
  Fd folder;
  std::string name;
};

// Converts a GBK path to native form and splits it at its last '/'. For example "a/b/" trims to
// "a/b", giving folder "a" and name "b"; "b" alone gives folder "."; "/x" gives folder "/". The
// path "/" yields an empty name and fails, as do "." and "..". Returns false when the path does
// not convert or the folder cannot be opened.
bool openPlace(std::string_view gbkPath, Place& place) {
  auto native = NativePath(gbkPath);
  if (!native || native->empty()) return false;
  std::string path = *native;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  place.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (place.name.empty() || place.name == "." || place.name == "..") return false;
  // O_DIRECTORY makes the open fail when the folder part names something other than a folder.
  place.folder.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return place.folder.ok();
}

// Lists the entry names of folder dirFd without "." and "..". A failure gives an empty list, the
// same as an empty folder.
std::vector<std::string> entryNames(int dirFd) {
  std::vector<std::string> names;
  // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
  // handed over and the caller's dirFd stays open.
  const int copy = ::dup(dirFd);
  if (copy < 0) return names;
  DIR* dir = ::fdopendir(copy);
  if (!dir) {
    ::close(copy);
    return names;
  }
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// Removes an entry inside `dirFd`, a folder with its contents, never following a link.
Status removeAt(int dirFd, const std::string& name) {
  struct stat st {};
  // A link is examined itself, so a link to a folder is unlinked like a file rather than emptied.
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return fromErrno(errno);
  if (S_ISDIR(st.st_mode)) {
    // O_NOFOLLOW: if the name became a link after fstatat, the open fails instead of descending
    // somewhere else.
    Fd sub(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!sub.ok()) return fromErrno(errno);
    // Names are read up front; removal stops at the first child that fails and leaves the rest in
    // place.
    for (const std::string& child : entryNames(sub.get()))
      if (Status e = removeAt(sub.get(), child); !e.ok()) return e;
    // The folder can only go once its children are gone, and AT_REMOVEDIR is needed to remove a
    // folder.
    if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) return fromErrno(errno);
    return Status();
  }
  if (::unlinkat(dirFd, name.c_str(), 0) != 0) return fromErrno(errno);
  return Status();
}

// Copies the attribute only when the source has a non-empty value that fits in 256 bytes; a
// missing attribute or an error is ignored.
void copyDosAttributes(int from, int to) {
  char value[256];
  const ssize_t n = ::fgetxattr(from, kDosAttributes, value, sizeof value);
  if (n > 0) ::fsetxattr(to, kDosAttributes, value, static_cast<std::size_t>(n), 0);
}

// Copies one regular file's content. O_EXCL on the target means an existing name fails with Exists
// and nothing is overwritten.
Status copyFileAt(int fromDir, const std::string& fromName, int toDir, const std::string& toName,
                     bool flush) {
  // O_NOFOLLOW makes the open fail when the source name is a link.
  Fd in(::openat(fromDir, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in.ok()) return fromErrno(errno);
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return fromErrno(errno);
  // The type is checked on the opened descriptor, so it applies to what was actually opened.
  if (!S_ISREG(st.st_mode)) return Reason::Unsupported;
  // Created as 0600 while filling; the source's bits are applied after the content.
  Fd out(::openat(toDir, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!out.ok()) return fromErrno(errno);
  Status error = Status();
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      error = fromErrno(errno);
      break;
    }
    if (got == 0) break;
    // write may take fewer bytes than asked, so `done` advances until the whole chunk is out;
    // EINTR retries, and any other error ends both loops.
    for (ssize_t done = 0; done < got && error.ok();) {
      const ssize_t put = ::write(out.get(), buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno != EINTR) error = fromErrno(errno);
        continue;
      }
      done += put;
    }
    if (!error.ok()) break;
  }
  if (error.ok()) {
    copyDosAttributes(in.get(), out.get());
    // Index 0 is the access time and index 1 the modification time, as futimens expects.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.get(), times);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
    if (::fchmod(out.get(), st.st_mode & 07777) != 0) error = fromErrno(errno);
  }
  if (error.ok() && flush && ::fsync(out.get()) != 0) error = fromErrno(errno);
  // The descriptor is released to this close so that a close error is seen and reported.
  if (error.ok() && ::close(out.release()) != 0) error = fromErrno(errno);
  if (!error.ok()) {
    // Closes the descriptor before deleting the partial copy. The name being deleted was created
    // by this call (O_EXCL), so no other file is removed.
    out.reset();
    ::unlinkat(toDir, toName.c_str(), 0);
  }
  return error;
}

// Copies the entry `fromName` of `fromDir` to `toName` in `toDir`. A folder that this call
// created is removed again when its copy fails.
Status copyAt(int fromDir, const std::string& fromName, int toDir, const std::string& toName, bool flush) {
  struct stat st {};
  if (::fstatat(fromDir, fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return fromErrno(errno);
  // Only regular files, links and folders are copied; any other type gives Unsupported.
  if (S_ISREG(st.st_mode)) return copyFileAt(fromDir, fromName, toDir, toName, flush);
  if (S_ISLNK(st.st_mode)) {
    // The buffer is one byte longer than the link length lstat reported, or 256 bytes when that is
    // 0. readlinkat fills the whole buffer only when the target was cut off, which means the link
    // grew in the meantime.
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlinkat(fromDir, fromName.c_str(), target.data(), target.size());
    if (n < 0) return fromErrno(errno);
    if (static_cast<std::size_t>(n) >= target.size()) return Reason::Other;  // changed meanwhile
    target.resize(static_cast<std::size_t>(n));
    // The link is recreated with the same target text, which is not resolved.
    if (::symlinkat(target.c_str(), toDir, toName.c_str()) != 0) return fromErrno(errno);
    return Status();
  }
  if (!S_ISDIR(st.st_mode)) return Reason::Unsupported;
  Fd source(::openat(fromDir, fromName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!source.ok()) return fromErrno(errno);
  // Created as 0700 while filling, with the final bits set after the children. A taken name fails
  // here before anything is made.
  if (::mkdirat(toDir, toName.c_str(), 0700) != 0) return fromErrno(errno);
  Status error = Status();
  Fd target(::openat(toDir, toName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!target.ok()) error = fromErrno(errno);
  if (error.ok())
    for (const std::string& child : entryNames(source.get())) {
      // Children keep their names in the copy, and each is copied by the same recursion.
      error = copyAt(source.get(), child, target.get(), child, flush);
      if (!error.ok()) break;
    }
  if (error.ok()) {
    copyDosAttributes(source.get(), target.get());
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(target.get(), times);
    if (::fchmod(target.get(), st.st_mode & 07777) != 0) error = fromErrno(errno);
  }
  if (error.ok() && flush && ::fsync(target.get()) != 0) error = fromErrno(errno);
  if (!error.ok()) {
    target.reset();
    // The folder made here is removed with whatever was copied into it. Its own result is ignored,
    // and the copy error is returned.
    removeAt(toDir, toName);
  }
  return error;
}

}  // namespace

// A path that does not convert, or whose folder cannot be opened, both give UnsafeName.
Status CopyEntry(std::string_view from, std::string_view to, bool flush) {
  Place source, target;
  if (!openPlace(from, source) || !openPlace(to, target)) return Reason::UnsafeName;
  Status error = copyAt(source.folder.get(), source.name, target.folder.get(), target.name, flush);
  // With flush, the target's folder is synced as well, so the new name is on disk and not only the
  // content.
  if (error.ok() && flush) ::fsync(target.folder.get());
  return error;
}

Status MoveEntry(std::string_view from, std::string_view to) {
  {
    // The descriptors live only in this block, so they are closed before the fallback opens its
    // own.
    Place source, target;
    if (!openPlace(from, source) || !openPlace(to, target)) return Reason::UnsafeName;
    // RENAME_NOREPLACE makes the call fail with EEXIST instead of replacing an existing target.
    if (::renameat2(source.folder.get(), source.name.c_str(), target.folder.get(), target.name.c_str(),
                    RENAME_NOREPLACE) == 0)
      return Status();
    // Only EXDEV (a different file system) goes on to the copy; every other error is returned.
    if (errno != EXDEV) return fromErrno(errno);
  }
  // Another file system: a complete copy on the disk first, then the original goes.
  if (Status e = CopyEntry(from, to, true); !e.ok()) return e;
  // The source is removed only after a complete copy exists. If removal fails, both entries remain
  // and the failure is returned.
  return RemoveEntry(from);
}

Status RemoveEntry(std::string_view path) {
  Place place;
  if (!openPlace(path, place)) return Reason::UnsafeName;
  // Removes the entry and, for a folder, everything in it.
  return removeAt(place.folder.get(), place.name);
}

// The target is converted to native form but is neither resolved nor checked to exist.
Status CreateSymbolicLink(std::string_view link, std::string_view target) {
  Place place;
  auto nativeTarget = NativePath(target);
  if (!nativeTarget || !openPlace(link, place)) return Reason::UnsafeName;
  if (::symlinkat(nativeTarget->c_str(), place.folder.get(), place.name.c_str()) != 0) return fromErrno(errno);
  return Status();
}

}  // namespace corvanel::platform
