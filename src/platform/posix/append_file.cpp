/*
 * Opens the append-only file that records must reach before they count. Create writes `head` into
 * a fresh temporary beside the target, appends and syncs it, and renames it over the target,
 * keeping the descriptor. OpenExisting reuses a regular file already there. Append and Sync pass
 * the stored path and watch to DurableWrite, so the watch sees every step under the target's name.
 */
#include "platform/append_file.h"

#include "platform/posix/errno_reason.h"
#include "platform/posix/fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace corvanel::platform {
namespace {

Failure describe(const char* what, const std::string& path, int error) {
  return {ReasonFromErrno(error), std::string(what) + " " + path + ": " + std::strerror(error)};
}

// A failed durable step as the user reads it: `what`, the path when given, the system's words.
Failure writeFailure(const Status& step, const std::string& path) {
  return {step.reason(), "无法写入" + (path.empty() ? std::string() : " " + path) + ": " + step.failure().message};
}

}  // namespace

AppendFile::~AppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::unique_ptr<AppendFile>> AppendFile::Create(const std::string& nativePath, std::string_view head,
                                                       DurableWatch* watch) {
  Failure error;
  const std::filesystem::path target(nativePath);
  std::error_code ec;
  // Errors here are ignored. A folder that could not be made shows up as the failure of mkostemp.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // mkostemp replaces the six X characters with a unique suffix and creates the file exclusively.
  std::string temp = nativePath + ".XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  // errno is taken at once, before fd.ok() or anything later can change it.
  int why = errno;
  bool ok = fd.ok();
  if (!ok) error = describe("无法创建", nativePath, why);
  for (const DurableStep step : {DurableStep::Append, DurableStep::Sync}) {
    if (!ok) break;
    if (const Status done = DurableWrite(fd.get(), step, head, nativePath, watch); !done) {
      error = writeFailure(done, nativePath);
      ok = false;
    }
  }
  // rename replaces any file at the target in one step. The descriptor still refers to the renamed
  // file, so the returned AppendFile writes at the target path.
  if (ok && ::rename(temp.c_str(), nativePath.c_str()) != 0) {
    error = describe("无法替换", nativePath, errno);
    ok = false;
  }
  // The temporary is unlinked only when it was created. The target path is removed as well, and a
  // missing file counts as removed.
  if (!ok) {
    if (fd.ok()) ::unlink(temp.c_str());
    RemoveNativeFile(nativePath);
    return error;
  }
  return std::unique_ptr<AppendFile>(new AppendFile(fd.release(), nativePath, watch));
}

Result<std::unique_ptr<AppendFile>> AppendFile::OpenExisting(const std::string& nativePath, DurableWatch* watch) {
  // O_NOFOLLOW refuses a link as the last component, and O_NONBLOCK keeps a FIFO from blocking the
  // open before fstat rejects it. O_APPEND puts every write at the end.
  Fd fd(::open(nativePath.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return describe("无法打开", nativePath, errno);
  if (!S_ISREG(st.st_mode)) return Failure{Reason::NotRegular, "不是普通文件: " + nativePath};
  return std::unique_ptr<AppendFile>(new AppendFile(fd.release(), nativePath, watch));
}

Status AppendFile::Append(std::string_view data) {
  if (const Status done = DurableWrite(fd_, DurableStep::Append, data, path_, watch_); !done)
    return writeFailure(done, {});
  return {};
}

Status AppendFile::Sync() {
  if (const Status done = DurableWrite(fd_, DurableStep::Sync, {}, path_, watch_); !done)
    return writeFailure(done, {});
  return {};
}

Status RemoveNativeFile(const std::string& nativePath) {
  // A file already gone counts as removed.
  if (::unlink(nativePath.c_str()) == 0 || errno == ENOENT) return {};
  return ReasonFromErrno(errno);
}

}  // namespace corvanel::platform
