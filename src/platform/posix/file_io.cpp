// Byte-range reads and writes of regular files, and the replacement of a file's head
// through a complete new copy.
#include "platform/file_system.h"

#include "platform/posix/fd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace corvanel::platform {
namespace {

// Opens a regular file (following links); -1 for anything else. A file without the
// owner's write permission reads as read-only (attribute 1) and is not opened for
// writing, even by a process whose privileges would allow it.
int openRegular(const std::string& native, int flags) {
  const int fd = ::open(native.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (writing && !(st.st_mode & S_IWUSR))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// Copies bytes [begin, end) of `from` to `to`, shifted by `shift`.
bool copyRange(int from, off_t begin, off_t end, int to, off_t shift, std::string& buffer) {
  while (begin < end) {
    const auto want = static_cast<std::size_t>(std::min<off_t>(end - begin, static_cast<off_t>(buffer.size())));
    const ssize_t n = ::pread(from, buffer.data(), want, begin);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;  // the file shrank while it was copied
    if (!writeAll(to, buffer.data(), static_cast<std::size_t>(n), begin + shift)) return false;
    begin += n;
  }
  return true;
}

// Copies `from` (from its offset `start` to `end`) into `to` at `start + shift`, only the
// parts that hold data: a hole of the source stays a hole of the copy (the copy is cut to
// its full length by the caller).
bool copyRest(int from, off_t start, off_t end, int to, off_t shift) {
  std::string buffer(256 * 1024, '\0');
  for (off_t position = start; position < end;) {
    off_t data = ::lseek(from, position, SEEK_DATA);
    off_t hole = end;
    if (data < 0) {
      if (errno == ENXIO) return true;  // nothing but a hole up to the end
      if (errno != EINVAL && errno != EOPNOTSUPP) return false;
      data = position;  // no hole support here: copy everything
    } else {
      hole = ::lseek(from, data, SEEK_HOLE);
      if (hole < 0 || hole > end) hole = end;
    }
    if (data >= end) return true;
    if (!copyRange(from, data, hole, to, shift, buffer)) return false;
    position = hole;
  }
  return true;
}

// Copies every extended attribute of `from` onto `to` (the DOS attribute bits among them).
ReplaceError copyExtendedAttributes(int from, int to) {
  const auto failure = [] {
    return errno == EPERM || errno == EACCES || errno == ENOTSUP ? ReplaceError::Permission : ReplaceError::Other;
  };
  ssize_t listSize = ::flistxattr(from, nullptr, 0);
  if (listSize < 0) return errno == ENOTSUP ? ReplaceError::None : ReplaceError::Other;
  std::string names(static_cast<std::size_t>(listSize), '\0');
  listSize = ::flistxattr(from, names.data(), names.size());
  if (listSize < 0) return ReplaceError::Other;  // changed meanwhile
  names.resize(static_cast<std::size_t>(listSize));
  std::string value;
  for (std::size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    if (name.empty()) continue;
    const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return ReplaceError::Other;
    value.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
    if (got < 0) return ReplaceError::Other;
    if (::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) return failure();
  }
  return ReplaceError::None;
}

// The name of the copy made beside `name`, fixed for a given file (its name and its inode
// number), so that a copy left by an interrupted rewrite is found and removed by the next
// one, and a file of the user's cannot bear that name by chance.
std::string copyName(const std::string& name, std::uint64_t inode) {
  char number[17];
  std::snprintf(number, sizeof number, "%016llx", static_cast<unsigned long long>(inode));
  std::string prefix = ".corvanel-tmp-";
  prefix += number;
  prefix += '-';
  if (prefix.size() + name.size() <= NAME_MAX) return prefix + name;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return prefix + text;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

ReplaceError openError() {
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP: return ReplaceError::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return ReplaceError::Permission;
    default: return ReplaceError::Other;
  }
}

// The file a path names, following symbolic links.
std::optional<std::string> resolved(const std::string& native) {
  char* real = ::realpath(native.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string out(real);
  std::free(real);
  return out;
}

// The rewrite itself, in an open folder: `name` is the file's final name there.
ReplaceError replaceIn(int dir, const std::string& name, const std::string& target, std::uint64_t removeBytes,
                       std::string_view head, DurableWatch* watch) {
  // Opened for writing too, so that a file the user may not change is refused here.
  Fd source(::openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!source.ok()) return openError();
  struct stat st {};
  if (::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReplaceError::Other;
  if (!(st.st_mode & S_IWUSR)) return ReplaceError::Permission;
  if (st.st_nlink > 1) return ReplaceError::HardLinked;
  if (removeBytes > static_cast<std::uint64_t>(st.st_size)) return ReplaceError::Other;
  // One rewrite of a file at a time; only its holder may remove a copy left behind.
  if (::flock(source.get(), LOCK_EX | LOCK_NB) != 0) return ReplaceError::Other;
  struct stat named {};
  if (::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, st))
    return ReplaceError::Missing;

  const std::string temp = copyName(name, static_cast<std::uint64_t>(st.st_ino));
  struct stat stale {};
  if (::fstatat(dir, temp.c_str(), &stale, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(stale.st_mode))
    ::unlinkat(dir, temp.c_str(), 0);
  Fd out(::openat(dir, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!out.ok()) return errno == EACCES || errno == EPERM || errno == EROFS ? ReplaceError::Permission : ReplaceError::Other;
  bool placed = false;
  struct Discard {
    int dir;
    const std::string& temp;
    bool& placed;
    ~Discard() {
      if (!placed) ::unlinkat(dir, temp.c_str(), 0);
    }
  } discard{dir, temp, placed};

  const auto shift = static_cast<off_t>(head.size()) - static_cast<off_t>(removeBytes);
  const off_t length = st.st_size + shift;
  if (!writeAll(out.get(), head.data(), head.size(), 0) ||
      !copyRest(source.get(), static_cast<off_t>(removeBytes), st.st_size, out.get(), shift) ||
      ::ftruncate(out.get(), length) != 0)
    return ReplaceError::Other;

  // Owner and group first: a change of owner clears the set-id bits and file capabilities,
  // which the attributes and the mode then put back.
  struct stat copy {};
  if (::fstat(out.get(), &copy) != 0) return ReplaceError::Other;
  if ((copy.st_uid != st.st_uid || copy.st_gid != st.st_gid) &&
      ::fchown(out.get(), st.st_uid, st.st_gid) != 0)
    return ReplaceError::Permission;
  if (const auto e = copyExtendedAttributes(source.get(), out.get()); e != ReplaceError::None) return e;
  if (::fchmod(out.get(), st.st_mode & 07777) != 0) return ReplaceError::Permission;
  if (unsigned long why = 0; !DurableWrite(out.get(), DurableStep::Sync, {}, target, watch, why))
    return ReplaceError::Other;

  // The name must still refer to the file that was read, unchanged since.
  struct stat now {};
  if (::fstat(source.get(), &now) != 0 || now.st_size != st.st_size || now.st_mtim.tv_sec != st.st_mtim.tv_sec ||
      now.st_mtim.tv_nsec != st.st_mtim.tv_nsec)
    return ReplaceError::Other;
  if (::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, st))
    return ReplaceError::Missing;
  if (named.st_nlink > 1) return ReplaceError::HardLinked;

  // Exchanging the two names makes the check exact: whatever held the name at the moment of
  // the exchange ends up under the copy's name, and is put back unless it is the file read.
  if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE) == 0) {
    struct stat swapped {};
    if (::fstatat(dir, temp.c_str(), &swapped, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(swapped, st)) {
      if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE) != 0) placed = true;
      return ReplaceError::Missing;
    }
    placed = true;
    ::unlinkat(dir, temp.c_str(), 0);
  } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) return ReplaceError::Other;
    placed = true;
  } else {
    return ReplaceError::Other;
  }
  ::fsync(dir);
  return ReplaceError::None;
}

}  // namespace

std::int64_t RegularFileLength(std::string_view path) {
  auto native = NativePath(path);
  if (!native) return -1;
  Fd fd(openRegular(*native, O_RDONLY));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

namespace {

// Up to `count` bytes from `offset`; fewer where the file ends first.
std::optional<std::string> readAt(int fd, std::uint64_t offset, std::size_t count) {
  std::string data(count, '\0');
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  data.resize(done);
  return data;
}

}  // namespace

std::optional<std::string> ReadFileRange(std::string_view path, std::uint64_t offset,
                                         std::size_t count) {
  auto native = NativePath(path);
  if (!native) return std::nullopt;
  Fd fd(openRegular(*native, O_RDONLY));
  if (!fd.ok()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (offset >= size) return std::string();
  return readAt(fd.get(), offset, static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset)));
}

bool WriteFileAt(std::string_view path, std::uint64_t offset, std::string_view data,
                 std::optional<std::uint64_t> restoreLength) {
  auto native = NativePath(path);
  if (!native) return false;
  Fd fd(openRegular(*native, O_RDWR));
  if (!fd.ok()) return false;
  const bool ok = writeAll(fd.get(), data.data(), data.size(), static_cast<off_t>(offset)) &&
                  ::fdatasync(fd.get()) == 0;
  if (!ok && restoreLength) {
    if (::ftruncate(fd.get(), static_cast<off_t>(*restoreLength)) != 0) return false;
  }
  return ok;
}

std::optional<std::string> ReadFileHead(std::string_view path, std::size_t count) {
  auto native = NativePath(path);
  if (!native) return std::nullopt;
  Fd fd(openRegular(*native, O_RDONLY));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return std::nullopt;
  auto limit = std::min<std::uint64_t>(count, static_cast<std::uint64_t>(st.st_size));
  const off_t hole = ::lseek(fd.get(), 0, SEEK_HOLE);
  if (hole >= 0) limit = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(hole));
  return readAt(fd.get(), 0, static_cast<std::size_t>(limit));
}

ReplaceError ReplaceFileHead(std::string_view path, std::uint64_t removeBytes, std::string_view head,
                             DurableWatch* watch) {
  auto native = NativePath(path);
  if (!native) return ReplaceError::Other;
  const auto target = resolved(*native);
  if (!target) return openError();
  const auto slash = target->rfind('/');
  if (slash == std::string::npos || slash + 1 >= target->size()) return ReplaceError::Other;
  const std::string folder = slash == 0 ? std::string("/") : target->substr(0, slash);
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return openError();
  return replaceIn(dir.get(), target->substr(slash + 1), *target, removeBytes, head, watch);
}

}  // namespace corvanel::platform
