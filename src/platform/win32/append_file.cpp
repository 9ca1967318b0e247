/*
 * Creates or reopens, on Windows, a file that is only ever appended to, and owns it through a C
 * run-time descriptor. Create writes the head into a fresh, exclusively created name beside the
 * target, flushes it through DurableWrite and then renames it over the target, so the name shows
 * either no new file or one with the whole flushed head. OpenExisting reopens a target for
 * appending and refuses folders, links and devices. Append seeks to the end before each
 * DurableWrite, and Sync flushes; both pass the optional watch to the durable step and report
 * failures through writeFailure.
 */
#include "platform/append_file.h"

#include "platform/win32/error_reason.h"
#include "platform/win32/wide.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <filesystem>

namespace corvanel::platform {
namespace {

// Combines the mapped reason with the raw system error number for the message.
Failure describe(const char* what, const std::string& path, DWORD error) {
  return {win32::ReasonFromError(error), std::string(what) + " " + path + ": 系统错误 " + std::to_string(error)};
}

// The path goes from UTF-8 to UTF-16 and '/' becomes '\'. A path that does not convert, or an
// empty one, gives no value.
std::optional<std::wstring> widen(const std::string& nativePath) {
  auto wide = win32::Utf8ToWide(nativePath);
  if (!wide || wide->empty()) return std::nullopt;
  for (auto& c : *wide)
    if (c == L'/') c = L'\\';
  return wide;
}

// A failed durable step as the user reads it: what failed, the path when given, the system's words.
Failure writeFailure(const Status& step, const std::string& path) {
  return {step.reason(), "无法写入" + (path.empty() ? std::string() : " " + path) + ": " + step.failure().message};
}

// The C run-time descriptor that owns the handle from now on (closed by _close).
int descriptorOf(HANDLE h) {
  // Once _open_osfhandle succeeds, closing the descriptor closes the handle, so the handle must
  // not be closed on its own. On failure the handle is closed here and -1 returned.
  const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_BINARY);
  if (fd < 0) ::CloseHandle(h);
  return fd;
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

}  // namespace

AppendFile::~AppendFile() {
  if (fd_ >= 0) ::_close(fd_);
}

Result<std::unique_ptr<AppendFile>> AppendFile::Create(const std::string& nativePath, std::string_view head,
                                                       DurableWatch* watch) {
  const auto target = widen(nativePath);
  if (!target) return Failure{Reason::Unconvertible, "无法创建 " + nativePath};
  Failure error;
  std::error_code ec;
  const std::filesystem::path targetPath(*target);
  // Its error lands in ec and is not reported; a folder that could not be made shows up as
  // CreateFileW's failure below.
  if (targetPath.has_parent_path()) std::filesystem::create_directories(targetPath.parent_path(), ec);
  // A fresh name beside the target, created exclusively: an existing name (a link among
  // them) is never opened.
  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  DWORD why = ERROR_FILE_EXISTS;
  // Process id in the high bits, mixed with the tick count, so two processes are unlikely to start
  // from the same number.
  const auto seed = static_cast<unsigned long long>(::GetCurrentProcessId()) << 32 ^ ::GetTickCount64();
  // At most 100 names. The loop stops early on success or on any failure other than the name
  // already existing.
  for (unsigned i = 0; i < 100 && h == INVALID_HANDLE_VALUE && why == ERROR_FILE_EXISTS; ++i) {
    // The target plus '.' and a number below 1000000, stepping by 7919 per attempt.
    temp = *target + L"." + std::to_wstring((seed + i * 7919ull) % 1000000ull);
    h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) why = ::GetLastError();
  }
  bool ok = h != INVALID_HANDLE_VALUE;
  if (!ok) error = describe("无法创建", nativePath, why);
  // The head is appended and then flushed to disk before the rename, so the target name never
  // refers to a file whose head is partial or unflushed.
  for (const DurableStep step : {DurableStep::Append, DurableStep::Sync}) {
    if (!ok) break;
    if (const Status done = DurableWrite(h, step, head, nativePath, watch); !done) {
      error = writeFailure(done, nativePath);
      ok = false;
    }
  }
  // MOVEFILE_REPLACE_EXISTING replaces what is already under the target name.
  // MOVEFILE_WRITE_THROUGH returns only once the move is done on disk.
  if (ok && !::MoveFileExW(temp.c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = describe("无法替换", nativePath, ::GetLastError());
    ok = false;
  }
  // On any failure the temporary file is closed and deleted, and then the target name itself is
  // removed, whatever stood there before.
  if (!ok) {
    if (h != INVALID_HANDLE_VALUE) {
      ::CloseHandle(h);
      ::DeleteFileW(temp.c_str());
    }
    RemoveNativeFile(nativePath);
    return error;
  }
  const int fd = descriptorOf(h);
  if (fd < 0) return Failure{Reason::Other, "无法打开 " + nativePath};
  return std::unique_ptr<AppendFile>(new AppendFile(fd, nativePath, watch));
}

Result<std::unique_ptr<AppendFile>> AppendFile::OpenExisting(const std::string& nativePath, DurableWatch* watch) {
  const auto target = widen(nativePath);
  if (!target) return Failure{Reason::Unconvertible, "无法打开 " + nativePath};
  // Appending only, and a link is opened as itself so that it is refused below.
  HANDLE h = ::CreateFileW(target->c_str(), FILE_APPEND_DATA | SYNCHRONIZE | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  // FILE_APPEND_DATA lets this handle only add to the end.
  if (h == INVALID_HANDLE_VALUE) return describe("无法打开", nativePath, ::GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  // Folders, reparse points and devices are refused, checked on the very handle that would be
  // used.
  if (!::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) {
    ::CloseHandle(h);
    return Failure{Reason::NotRegular, "不是普通文件: " + nativePath};
  }
  const int fd = descriptorOf(h);
  if (fd < 0) return Failure{Reason::Other, "无法打开 " + nativePath};
  return std::unique_ptr<AppendFile>(new AppendFile(fd, nativePath, watch));
}

Status AppendFile::Append(std::string_view data) {
  HANDLE h = handleOf(fd_);
  // Writes go to the end of the file, wherever the file pointer stands.
  LARGE_INTEGER zero{};
  // _get_osfhandle gives INVALID_HANDLE_VALUE for a descriptor with no handle, which fails here
  // like a failed seek.
  if (h == INVALID_HANDLE_VALUE || !::SetFilePointerEx(h, zero, nullptr, FILE_END)) {
    const DWORD why = ::GetLastError();
    return Failure{win32::ReasonFromError(why), "无法写入: 系统错误 " + std::to_string(why)};
  }
  // An empty path means the message names no file.
  if (const Status done = DurableWrite(h, DurableStep::Append, data, path_, watch_); !done)
    return writeFailure(done, {});
  return {};
}

Status AppendFile::Sync() {
  if (const Status done = DurableWrite(handleOf(fd_), DurableStep::Sync, {}, path_, watch_); !done)
    return writeFailure(done, {});
  return {};
}

// A name that is already gone counts as removed.
Status RemoveNativeFile(const std::string& nativePath) {
  const auto target = widen(nativePath);
  if (!target) return Reason::Unconvertible;
  if (::DeleteFileW(target->c_str())) return {};
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
  return win32::ReasonFromError(error);
}

}  // namespace corvanel::platform
