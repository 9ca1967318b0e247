// Byte-range reads and writes of regular files, and the replacement of a file's head
// through a complete new copy.
#include "platform/file_system.h"

#include "platform/posix/errno_reason.h"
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

// Opens a regular file (following links), else fails. A file without the owner's write
// permission reads as read-only (attribute 1) and is not opened for writing, even by a
// process whose privileges would allow it.
Status openRegular(std::string_view path, int flags, Fd& fd) {
  auto native = NativePath(path);
  if (!native) return Reason::Unconvertible;
  fd.reset(::open(native->c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok()) return ReasonFromErrno(errno);
  struct stat st {};
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  Status refused;
  if (::fstat(fd.get(), &st) != 0) refused = ReasonFromErrno(errno);
  else if (!S_ISREG(st.st_mode)) refused = Reason::NotRegular;
  else if (writing && !(st.st_mode & S_IWUSR)) refused = Reason::Permission;
  if (!refused) fd.reset();
  return refused;
}

bool writeAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;  // nothing taken and no error: the file can grow no further
      return false;
    }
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
Status copyExtendedAttributes(int from, int to) {
  const auto failure = [] {
    return errno == EPERM || errno == EACCES || errno == ENOTSUP ? Reason::Permission : Reason::Other;
  };
  ssize_t listSize = ::flistxattr(from, nullptr, 0);
  if (listSize < 0) return errno == ENOTSUP ? Status() : Status(Reason::Other);
  std::string names(static_cast<std::size_t>(listSize), '\0');
  listSize = ::flistxattr(from, names.data(), names.size());
  if (listSize < 0) return Reason::Other;  // changed meanwhile
  names.resize(static_cast<std::size_t>(listSize));
  std::string value;
  for (std::size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    if (name.empty()) continue;
    const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return Reason::Other;
    value.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
    if (got < 0) return Reason::Other;
    if (::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) return failure();
  }
  return Status();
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

Reason openError() {
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP: return Reason::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return Reason::Permission;
    default: return Reason::Other;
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
Status replaceIn(int dir, const std::string& name, const std::string& target, std::uint64_t removeBytes,
                       std::string_view head, DurableWatch* watch) {
  // Opened for writing too, so that a file the user may not change is refused here.
  Fd source(::openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!source.ok()) return openError();
  struct stat st {};
  if (::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Reason::Other;
  if (!(st.st_mode & S_IWUSR)) return Reason::Permission;
  if (st.st_nlink > 1) return Reason::HardLinked;
  if (removeBytes > static_cast<std::uint64_t>(st.st_size)) return Reason::Other;
  // One rewrite of a file at a time; only its holder may remove a copy left behind.
  if (::flock(source.get(), LOCK_EX | LOCK_NB) != 0) return Reason::Other;
  struct stat named {};
  if (::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, st))
    return Reason::Missing;

  const std::string temp = copyName(name, static_cast<std::uint64_t>(st.st_ino));
  struct stat stale {};
  if (::fstatat(dir, temp.c_str(), &stale, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(stale.st_mode))
    ::unlinkat(dir, temp.c_str(), 0);
  Fd out(::openat(dir, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!out.ok()) return errno == EACCES || errno == EPERM || errno == EROFS ? Reason::Permission : Reason::Other;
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
    return Reason::Other;

  // Owner and group first: a change of owner clears the set-id bits and file capabilities,
  // which the attributes and the mode then put back.
  struct stat copy {};
  if (::fstat(out.get(), &copy) != 0) return Reason::Other;
  if ((copy.st_uid != st.st_uid || copy.st_gid != st.st_gid) &&
      ::fchown(out.get(), st.st_uid, st.st_gid) != 0)
    return Reason::Permission;
  if (Status e = copyExtendedAttributes(source.get(), out.get()); !e) return e;
  if (::fchmod(out.get(), st.st_mode & 07777) != 0) return Reason::Permission;
  if (!DurableWrite(out.get(), DurableStep::Sync, {}, target, watch)) return Reason::Other;

  // The name must still refer to the file that was read, unchanged since.
  struct stat now {};
  if (::fstat(source.get(), &now) != 0 || now.st_size != st.st_size || now.st_mtim.tv_sec != st.st_mtim.tv_sec ||
      now.st_mtim.tv_nsec != st.st_mtim.tv_nsec)
    return Reason::Other;
  if (::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, st))
    return Reason::Missing;
  if (named.st_nlink > 1) return Reason::HardLinked;

  // Exchanging the two names makes the check exact: whatever held the name at the moment of
  // the exchange ends up under the copy's name, and is put back unless it is the file read.
  if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE) == 0) {
    struct stat swapped {};
    if (::fstatat(dir, temp.c_str(), &swapped, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(swapped, st)) {
      if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_EXCHANGE) != 0) placed = true;
      return Reason::Missing;
    }
    placed = true;
    ::unlinkat(dir, temp.c_str(), 0);
  } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) return Reason::Other;
    placed = true;
  } else {
    return Reason::Other;
  }
  ::fsync(dir);
  return Status();
}

}  // namespace

Result<std::int64_t> RegularFileLength(std::string_view path) {
  Fd fd;
  if (Status opened = openRegular(path, O_RDONLY, fd); !opened) return opened.failure();
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return ReasonFromErrno(errno);
  return static_cast<std::int64_t>(st.st_size);
}

namespace {

// Up to `count` bytes from `offset`; fewer where the file ends first.
Result<std::string> readAt(int fd, std::uint64_t offset, std::size_t count) {
  std::string data(count, '\0');
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReasonFromErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  data.resize(done);
  return data;
}

}  // namespace

Result<std::string> ReadFileRange(std::string_view path, std::uint64_t offset, std::size_t count) {
  Fd fd;
  if (Status opened = openRegular(path, O_RDONLY, fd); !opened) return opened.failure();
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return ReasonFromErrno(errno);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (offset >= size) return std::string();
  return readAt(fd.get(), offset, static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset)));
}

Status WriteFileAt(std::string_view path, std::uint64_t offset, std::string_view data,
                   std::optional<std::uint64_t> restoreLength) {
  Fd fd;
  if (Status opened = openRegular(path, O_RDWR, fd); !opened) return opened;
  const bool ok = writeAll(fd.get(), data.data(), data.size(), static_cast<off_t>(offset)) &&
                  ::fdatasync(fd.get()) == 0;
  if (ok) return {};
  const Status failed = errno == ENOSPC ? Status(Reason::NoSpace) : Status(ReasonFromErrno(errno));
  if (restoreLength) {
    if (::ftruncate(fd.get(), static_cast<off_t>(*restoreLength)) != 0)
      return Failure{failed.reason(), "the file could not be cut back"};
  }
  return failed;
}

Result<std::string> ReadFileHead(std::string_view path, std::size_t count) {
  Fd fd;
  if (Status opened = openRegular(path, O_RDONLY, fd); !opened) return opened.failure();
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return ReasonFromErrno(errno);
  auto limit = std::min<std::uint64_t>(count, static_cast<std::uint64_t>(st.st_size));
  const off_t hole = ::lseek(fd.get(), 0, SEEK_HOLE);
  if (hole >= 0) limit = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(hole));
  return readAt(fd.get(), 0, static_cast<std::size_t>(limit));
}

Status ReplaceFileHead(std::string_view path, std::uint64_t removeBytes, std::string_view head,
                       DurableWatch* watch) {
  auto native = NativePath(path);
  if (!native) return Reason::Unconvertible;
  const auto target = resolved(*native);
  if (!target) return openError();
  const auto slash = target->rfind('/');
  if (slash == std::string::npos || slash + 1 >= target->size()) return Reason::Other;
  const std::string folder = slash == 0 ? std::string("/") : target->substr(0, slash);
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return openError();
  return replaceIn(dir.get(), target->substr(slash + 1), *target, removeBytes, head, watch);
}

}  // namespace corvanel::platform
