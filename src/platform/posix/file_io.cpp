// Byte-range reads and writes of regular files, and the replacement of a file's head
// through a complete new copy.
#include "platform/file_system.h"

#include "platform/posix/fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

// Copies `from` (from its offset `start` to its end) into `to` at `offset`.
bool copyRest(int from, std::uint64_t start, int to, off_t offset) {
  std::string buffer(64 * 1024, '\0');
  auto position = static_cast<off_t>(start);
  for (;;) {
    const ssize_t n = ::pread(from, buffer.data(), buffer.size(), position);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!writeAll(to, buffer.data(), static_cast<std::size_t>(n), offset)) return false;
    position += n;
    offset += n;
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

}  // namespace

std::int64_t RegularFileLength(std::string_view path) {
  auto native = NativePath(path);
  if (!native) return -1;
  Fd fd(openRegular(*native, O_RDONLY));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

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
  std::string data(static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset)), '\0');
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pread(fd.get(), data.data() + done, data.size() - done,
                              static_cast<off_t>(offset + done));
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

bool ReplaceFileHead(std::string_view path, std::uint64_t removeBytes, std::string_view head) {
  auto native = NativePath(path);
  if (!native) return false;
  const auto target = resolved(*native);
  if (!target) return false;
  // Opened for writing too, so that a file the user may not change is refused here.
  Fd source(openRegular(*target, O_RDWR));
  struct stat st {};
  if (!source.ok() || ::fstat(source.get(), &st) != 0) return false;
  if (removeBytes > static_cast<std::uint64_t>(st.st_size)) return false;

  // A new file beside the target, created only under a name nobody uses.
  std::string temp;
  Fd out;
  for (int i = 1; i <= 100 && !out.ok(); ++i) {
    temp = *target + ".corvanel-" + std::to_string(i) + ".tmp";
    out.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.ok() && errno != EEXIST) return false;
  }
  if (!out.ok()) return false;

  bool ok = writeAll(out.get(), head.data(), head.size(), 0) &&
            copyRest(source.get(), removeBytes, out.get(), static_cast<off_t>(head.size())) &&
            ::fchmod(out.get(), st.st_mode & 07777) == 0 && ::fsync(out.get()) == 0;
  ok = ::close(out.release()) == 0 && ok;
  if (ok) {
    // The hidden, system and archive bits live beside the data and must come along.
    const auto gbkTemp = PathFromNative(temp);
    const auto gbkTarget = PathFromNative(*target);
    const std::uint32_t attributes = gbkTarget ? ReadAttributes(*gbkTarget) : kAttrInvalid;
    constexpr std::uint32_t kCarried = kAttrHidden | kAttrSystem | kAttrArchive;
    if (attributes != kAttrInvalid && (attributes & kCarried) != 0)
      ok = gbkTemp && SetAttributes(*gbkTemp, attributes & (kCarried | kAttrReadOnly));
  }
  if (ok) ok = ::rename(temp.c_str(), target->c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace corvanel::platform
