#include "platform/file_system.h"

#include "platform/win32/wide.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace corvanel::platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  void reset(HANDLE h = INVALID_HANDLE_VALUE) {
    if (ok()) ::CloseHandle(h_);
    h_ = h;
  }
  bool close() {
    const bool closed = ::CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

// A regular file (never a folder); for writing, never a read-only one.
HANDLE openRegular(const std::wstring& wide, bool writing) {
  const DWORD raw = ::GetFileAttributesW(wide.c_str());
  if (raw == INVALID_FILE_ATTRIBUTES || (raw & FILE_ATTRIBUTE_DIRECTORY) ||
      (writing && (raw & FILE_ATTRIBUTE_READONLY)))
    return INVALID_HANDLE_VALUE;
  return ::CreateFileW(wide.c_str(), writing ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, kShareAll, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::int64_t lengthOf(HANDLE h) {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(h, &size) ? size.QuadPart : -1;
}

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(offset);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

bool writeAll(HANDLE h, const char* data, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    OVERLAPPED o = at(offset);
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::WriteFile(h, data, chunk, &n, &o) || n == 0) return false;
    data += n;
    size -= n;
    offset += n;
  }
  return true;
}

bool readAt(HANDLE h, char* data, std::size_t size, std::uint64_t offset, std::size_t& done) {
  done = 0;
  while (done < size) {
    OVERLAPPED o = at(offset + done);
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    if (!::ReadFile(h, data + done, chunk, &n, &o)) return ::GetLastError() == ERROR_HANDLE_EOF;
    if (n == 0) break;
    done += n;
  }
  return true;
}

bool truncateTo(HANDLE h, std::uint64_t length) {
  FILE_END_OF_FILE_INFO info{};
  info.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  return ::SetFileInformationByHandle(h, FileEndOfFileInfo, &info, sizeof info) != 0;
}

// The final path of a file, links resolved, as a wide path for the system calls.
std::optional<std::wstring> resolved(HANDLE h) {
  const DWORD n = ::GetFinalPathNameByHandleW(h, nullptr, 0, FILE_NAME_NORMALIZED);
  if (n == 0) return std::nullopt;
  std::wstring out(n, L'\0');
  const DWORD m = ::GetFinalPathNameByHandleW(h, out.data(), n, FILE_NAME_NORMALIZED);
  if (m == 0 || m >= n) return std::nullopt;
  out.resize(m);
  return out;
}

}  // namespace

std::int64_t RegularFileLength(std::string_view path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return -1;
  Handle h(openRegular(*wide, false));
  return h.ok() ? lengthOf(h.get()) : -1;
}

std::optional<std::string> ReadFileRange(std::string_view path, std::uint64_t offset, std::size_t count) {
  const auto wide = win32::WidePath(path);
  if (!wide) return std::nullopt;
  Handle h(openRegular(*wide, false));
  if (!h.ok()) return std::nullopt;
  const std::int64_t length = lengthOf(h.get());
  if (length < 0) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(length);
  if (offset >= size) return std::string();
  std::string data(static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset)), '\0');
  std::size_t done = 0;
  if (!readAt(h.get(), data.data(), data.size(), offset, done)) return std::nullopt;
  data.resize(done);
  return data;
}

bool WriteFileAt(std::string_view path, std::uint64_t offset, std::string_view data,
                 std::optional<std::uint64_t> restoreLength) {
  const auto wide = win32::WidePath(path);
  if (!wide) return false;
  Handle h(openRegular(*wide, true));
  if (!h.ok()) return false;
  const bool ok = writeAll(h.get(), data.data(), data.size(), offset) && ::FlushFileBuffers(h.get());
  if (!ok && restoreLength && !truncateTo(h.get(), *restoreLength)) return false;
  return ok;
}

bool ReplaceFileHead(std::string_view path, std::uint64_t removeBytes, std::string_view head) {
  const auto wide = win32::WidePath(path);
  if (!wide) return false;
  Handle source(openRegular(*wide, true));
  if (!source.ok()) return false;
  const std::int64_t length = lengthOf(source.get());
  if (length < 0 || removeBytes > static_cast<std::uint64_t>(length)) return false;
  const auto target = resolved(source.get());
  if (!target) return false;
  const DWORD attributes = ::GetFileAttributesW(target->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;

  std::wstring temp;
  Handle out;
  for (int i = 1; i <= 100 && !out.ok(); ++i) {
    temp = *target + L".corvanel-" + std::to_wstring(i) + L".tmp";
    out.reset(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.ok() && ::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (!out.ok()) return false;

  bool ok = writeAll(out.get(), head.data(), head.size(), 0);
  std::string buffer(64 * 1024, '\0');
  std::uint64_t from = removeBytes, to = head.size();
  while (ok) {
    std::size_t n = 0;
    ok = readAt(source.get(), buffer.data(), buffer.size(), from, n);
    if (!ok || n == 0) break;
    ok = writeAll(out.get(), buffer.data(), n, to);
    from += n;
    to += n;
  }
  ok = ok && ::FlushFileBuffers(out.get());
  ok = out.close() && ok;
  source.reset();
  // The copy takes the file's attributes, then its place; the original stays whole until
  // the replacing move.
  constexpr DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  if (ok && (attributes & kCarried)) ok = ::SetFileAttributesW(temp.c_str(), attributes & kCarried) != 0;
  if (ok) ok = ::MoveFileExW(temp.c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) ::DeleteFileW(temp.c_str());
  return ok;
}

}  // namespace corvanel::platform
