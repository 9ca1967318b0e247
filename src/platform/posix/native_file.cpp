/*
 * Reads a whole file up to a size bound, and replaces a file by writing a temporary sibling,
 * syncing it and renaming it over the target. The target name therefore points at either the old
 * content or the complete new content. Failures become Reasons through ReasonFromErrno.
 */
#include "platform/native_file.h"

#include "platform/posix/errno_reason.h"
#include "platform/posix/fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace corvanel::platform {

Result<std::string> ReadNativeFile(const std::string& nativePath, std::size_t maxBytes) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  Fd fd(::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  // When the open failed, errno comes from open; otherwise it comes from fstat.
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return ReasonFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return Reason::NotRegular;
  // Checked before reading: with maxBytes 1000, a 1001-byte file fails at once.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return Reason::TooLarge;
  std::string data;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReasonFromErrno(errno);
    }
    if (n == 0) break;
    // A file that grows while it is read is still held to the bound.
    if (data.size() + static_cast<std::size_t>(n) > maxBytes) return Reason::TooLarge;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

Status ReplaceNativeFile(const std::string& nativePath, std::string_view data) {
  std::error_code ec;
  const std::filesystem::path target(nativePath);
  // An error here is not reported directly; if the folder is missing, mkostemp fails and its errno
  // is returned.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // mkostemp replaces the X's with unique characters. The temporary file sits in the target's
  // folder, so the rename stays on one file system.
  std::string temp = nativePath + ".XXXXXX";
  // A fresh name created exclusively (mode 0600): a planted link is never followed.
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.ok()) return ReasonFromErrno(errno);
  bool ok = true;
  int error = 0;
  for (std::size_t done = 0; ok && done < data.size();) {
    const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes no bytes is treated as a full disk.
    if (n <= 0) {
      ok = false;
      error = n < 0 ? errno : ENOSPC;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  // The content must be on disk before the name is switched to it.
  if (ok && ::fsync(fd.get()) != 0) ok = false, error = errno;
  if (::close(fd.release()) != 0 && ok) ok = false, error = errno;
  if (ok && std::rename(temp.c_str(), nativePath.c_str()) != 0) ok = false, error = errno;
  if (ok) return {};
  // The temporary file is removed on every failure path.
  std::remove(temp.c_str());
  return error == ENOSPC ? Reason::NoSpace : ReasonFromErrno(error);
}

}  // namespace corvanel::platform
