/*
 * Reads and replaces the program's own files, given UTF-8 paths that may use "/". Reading refuses
 * folders, devices, pipes and anything over a byte limit, and checks the limit both before and
 * during the read. Replacing writes the data to a sibling ".new" file, flushes it and moves it
 * over the target. On any failure it deletes the ".new" file and returns the system's reason.
 */
#include "platform/native_file.h"

#include "platform/win32/error_reason.h"
#include "platform/win32/wide.h"

#include <windows.h>

namespace corvanel::platform {
namespace {

// The native paths of the program's own files are UTF-8 here; they become wide paths.
std::optional<std::wstring> wideNative(const std::string& nativePath) {
  auto wide = win32::Utf8ToWide(nativePath);
  if (!wide) return std::nullopt;
  for (auto& c : *wide)
    if (c == L'/') c = L'\\';
  return wide;
}

void createParents(const std::wstring& path) {
  // Creates each ancestor folder in turn, from the shortest prefix up, and ignores failures such
  // as folders that already exist. For C:\a\b\f it skips "C:", then tries C:\a, then C:\a\b.
  for (std::size_t i = 0; (i = path.find(L'\\', i + 1)) != std::wstring::npos;) {
    if (i >= 1 && path[i - 1] == L':') continue;
    ::CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  }
}

}  // namespace

Result<std::string> ReadNativeFile(const std::string& nativePath, std::size_t maxBytes) {
  const auto wide = wideNative(nativePath);
  if (!wide) return Reason::Unconvertible;
  const DWORD raw = ::GetFileAttributesW(wide->c_str());
  if (raw == INVALID_FILE_ATTRIBUTES) return win32::LastErrorReason();
  if (raw & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return Reason::NotRegular;
  HANDLE h = ::CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return win32::LastErrorReason();
  // A device or a pipe opened under a file's name is never read.
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    return Reason::NotRegular;
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h, &size)) {
    const Reason why = win32::LastErrorReason();
    ::CloseHandle(h);
    return why;
  }
  // The limit is checked before any read, so an oversized file is refused without being loaded.
  if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
    ::CloseHandle(h);
    return Reason::TooLarge;
  }
  std::string data;
  char buffer[64 * 1024];
  Reason readFailure = Reason::Other;
  bool ok = true;
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
      readFailure = win32::LastErrorReason();
      ok = false;
      break;
    }
    if (n == 0) break;
    // A file that grew since its size was read is still held to the limit.
    if (data.size() + n > maxBytes) {
      ::CloseHandle(h);
      return Reason::TooLarge;
    }
    data.append(buffer, n);
  }
  ::CloseHandle(h);
  if (!ok) return readFailure;
  return data;
}

Status ReplaceNativeFile(const std::string& nativePath, std::string_view data) {
  const auto wide = wideNative(nativePath);
  if (!wide) return Reason::Unconvertible;
  createParents(*wide);
  const std::wstring temp = *wide + L".new";
  // CREATE_ALWAYS truncates a ".new" file left by an earlier attempt. Share mode 0 keeps other
  // openers out while it is written.
  HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return win32::LastErrorReason();
  bool ok = true;
  for (std::size_t done = 0; ok && done < data.size();) {
    DWORD n = 0;
    // WriteFile takes a DWORD count, so the data goes in chunks of at most 1 GiB. A write that
    // moves zero bytes ends the loop as a failure.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    ok = ::WriteFile(h, data.data() + done, chunk, &n, nullptr) && n > 0;
    done += n;
  }
  ok = ok && ::FlushFileBuffers(h);
  Reason why = ok ? Reason::Other : win32::LastErrorReason();
  // A failed close also fails the replace, keeping the earlier reason if there was one.
  if (!::CloseHandle(h) && ok) ok = false, why = win32::LastErrorReason();
  // The target is touched only once the new file is written in full and flushed.
  if (ok && !::MoveFileExW(temp.c_str(), wide->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ok = false, why = win32::LastErrorReason();
  if (ok) return {};
  ::DeleteFileW(temp.c_str());
  return why;
}

}  // namespace corvanel::platform
