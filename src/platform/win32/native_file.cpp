#include "platform/native_file.h"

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
  for (std::size_t i = 0; (i = path.find(L'\\', i + 1)) != std::wstring::npos;) {
    if (i >= 1 && path[i - 1] == L':') continue;
    ::CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  }
}

}  // namespace

std::optional<std::string> ReadNativeFile(const std::string& nativePath, std::size_t maxBytes,
                                          NativeReadError* error) {
  const auto fail = [&](NativeReadError why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (error) *error = NativeReadError::None;
  const auto wide = wideNative(nativePath);
  if (!wide) return fail(NativeReadError::Unreadable);
  const DWORD raw = ::GetFileAttributesW(wide->c_str());
  if (raw == INVALID_FILE_ATTRIBUTES) return fail(NativeReadError::Unreadable);
  if (raw & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return fail(NativeReadError::NotRegular);
  HANDLE h = ::CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(NativeReadError::Unreadable);
  // A device or a pipe opened under a file's name is never read.
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    return fail(NativeReadError::NotRegular);
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h, &size)) {
    ::CloseHandle(h);
    return fail(NativeReadError::Unreadable);
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
    ::CloseHandle(h);
    return fail(NativeReadError::TooLarge);
  }
  std::string data;
  char buffer[64 * 1024];
  bool ok = true;
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
      ok = false;
      break;
    }
    if (n == 0) break;
    // A file that grew since its size was read is still held to the limit.
    if (data.size() + n > maxBytes) {
      ::CloseHandle(h);
      return fail(NativeReadError::TooLarge);
    }
    data.append(buffer, n);
  }
  ::CloseHandle(h);
  if (!ok) return fail(NativeReadError::Unreadable);
  return data;
}

bool ReplaceNativeFile(const std::string& nativePath, std::string_view data) {
  const auto wide = wideNative(nativePath);
  if (!wide) return false;
  createParents(*wide);
  const std::wstring temp = *wide + L".new";
  HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < data.size();) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    ok = ::WriteFile(h, data.data() + done, chunk, &n, nullptr) && n > 0;
    done += n;
  }
  ok = ok && ::FlushFileBuffers(h);
  ok = ::CloseHandle(h) && ok;
  if (ok) ok = ::MoveFileExW(temp.c_str(), wide->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) ::DeleteFileW(temp.c_str());
  return ok;
}

}  // namespace corvanel::platform
