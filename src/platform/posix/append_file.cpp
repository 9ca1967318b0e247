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

bool writeAll(int fd, std::string_view data, int& error) {
  for (std::size_t done = 0; done < data.size();) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

AppendFile::~AppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::unique_ptr<AppendFile>> AppendFile::Create(const std::string& nativePath, std::string_view head) {
  Failure error;
  const std::filesystem::path target(nativePath);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::string temp = nativePath + ".XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  int why = errno;
  bool ok = fd.ok();
  if (!ok) error = describe("无法创建", nativePath, why);
  if (ok && !writeAll(fd.get(), head, why)) {
    error = describe("无法写入", nativePath, why);
    ok = false;
  }
  if (ok && ::fsync(fd.get()) != 0) {
    error = describe("无法写入", nativePath, errno);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), nativePath.c_str()) != 0) {
    error = describe("无法替换", nativePath, errno);
    ok = false;
  }
  if (!ok) {
    if (fd.ok()) ::unlink(temp.c_str());
    RemoveNativeFile(nativePath);
    return error;
  }
  return std::unique_ptr<AppendFile>(new AppendFile(fd.release()));
}

Result<std::unique_ptr<AppendFile>> AppendFile::OpenExisting(const std::string& nativePath) {
  Fd fd(::open(nativePath.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return describe("无法打开", nativePath, errno);
  if (!S_ISREG(st.st_mode)) return Failure{Reason::NotRegular, "不是普通文件: " + nativePath};
  return std::unique_ptr<AppendFile>(new AppendFile(fd.release()));
}

Status AppendFile::Append(std::string_view data) {
  int why = 0;
  if (writeAll(fd_, data, why)) return {};
  return Failure{ReasonFromErrno(why), std::string("无法写入: ") + std::strerror(why)};
}

Status AppendFile::Sync() {
  if (::fsync(fd_) == 0) return {};
  const int why = errno;
  return Failure{ReasonFromErrno(why), std::string("无法写入: ") + std::strerror(why)};
}

Status RemoveNativeFile(const std::string& nativePath) {
  if (::unlink(nativePath.c_str()) == 0 || errno == ENOENT) return {};
  return ReasonFromErrno(errno);
}

}  // namespace corvanel::platform
