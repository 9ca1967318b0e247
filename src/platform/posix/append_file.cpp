#include "platform/append_file.h"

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

std::string describe(const char* what, const std::string& path, unsigned long error) {
  return std::string(what) + " " + path + ": " + std::strerror(static_cast<int>(error));
}

}  // namespace

AppendFile::~AppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<AppendFile> AppendFile::Create(const std::string& nativePath, std::string_view head,
                                               std::string& error, DurableWatch* watch) {
  const std::filesystem::path target(nativePath);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::string temp = nativePath + ".XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  unsigned long why = static_cast<unsigned long>(errno);
  bool ok = fd.ok();
  if (!ok) error = describe("无法创建", nativePath, why);
  if (ok && (!DurableWrite(fd.get(), DurableStep::Append, head, nativePath, watch, why) ||
             !DurableWrite(fd.get(), DurableStep::Sync, {}, nativePath, watch, why))) {
    error = describe("无法写入", nativePath, why);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), nativePath.c_str()) != 0) {
    error = describe("无法替换", nativePath, errno);
    ok = false;
  }
  if (!ok) {
    if (fd.ok()) ::unlink(temp.c_str());
    RemoveNativeFile(nativePath);
    return nullptr;
  }
  return std::unique_ptr<AppendFile>(new AppendFile(fd.release(), nativePath, watch));
}

std::unique_ptr<AppendFile> AppendFile::OpenExisting(const std::string& nativePath, std::string& error,
                                                     DurableWatch* watch) {
  Fd fd(::open(nativePath.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
    error = describe("无法打开", nativePath, errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "不是普通文件: " + nativePath;
    return nullptr;
  }
  return std::unique_ptr<AppendFile>(new AppendFile(fd.release(), nativePath, watch));
}

bool AppendFile::Append(std::string_view data, std::string& error) {
  unsigned long why = 0;
  if (DurableWrite(fd_, DurableStep::Append, data, path_, watch_, why)) return true;
  error = std::string("无法写入: ") + std::strerror(static_cast<int>(why));
  return false;
}

bool AppendFile::Sync(std::string& error) {
  unsigned long why = 0;
  if (DurableWrite(fd_, DurableStep::Sync, {}, path_, watch_, why)) return true;
  error = std::string("无法写入: ") + std::strerror(static_cast<int>(why));
  return false;
}

bool RemoveNativeFile(const std::string& nativePath) {
  return ::unlink(nativePath.c_str()) == 0 || errno == ENOENT;
}

}  // namespace corvanel::platform
