#include "platform/file_tree.h"

#include "platform/win32/wide.h"

#include <windows.h>
// The system names its own function so; ours is the one declared in file_tree.h.
#undef CreateSymbolicLink

#include <string>
#include <vector>

namespace corvanel::platform {
namespace {

Status fromError(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DIR_NOT_EMPTY: return Reason::Exists;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return Reason::Missing;
    case ERROR_FILENAME_EXCED_RANGE: return Reason::TooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return Reason::UnsafeName;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Reason::NoSpace;
    case ERROR_NOT_SUPPORTED:
    case ERROR_PRIVILEGE_NOT_HELD: return Reason::Unsupported;
    default: return Reason::Other;
  }
}

Status lastError() { return fromError(::GetLastError()); }

std::vector<std::wstring> entryNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data{};
  HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  return names;
}

// Removes a file, a link or a folder with its contents. A reparse point (a symbolic link,
// a junction) is removed as itself: what it points to is never entered.
Status removeAt(const std::wstring& path) {
  const DWORD raw = ::GetFileAttributesW(path.c_str());
  if (raw == INVALID_FILE_ATTRIBUTES) return lastError();
  if (raw & FILE_ATTRIBUTE_READONLY) ::SetFileAttributesW(path.c_str(), raw & ~FILE_ATTRIBUTE_READONLY);
  if (raw & FILE_ATTRIBUTE_DIRECTORY) {
    if (!(raw & FILE_ATTRIBUTE_REPARSE_POINT))
      for (const std::wstring& child : entryNames(path))
        if (Status e = removeAt(path + L"\\" + child); !e.ok()) return e;
    if (!::RemoveDirectoryW(path.c_str())) return lastError();
    return Status();
  }
  if (!::DeleteFileW(path.c_str())) return lastError();
  return Status();
}

Status flushFile(const std::wstring& path) {
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return lastError();
  const bool ok = ::FlushFileBuffers(h) != 0;
  const DWORD error = ::GetLastError();
  ::CloseHandle(h);
  return ok ? Status() : fromError(error);
}

// Copies `from` to `to`, which must not exist; a folder that this call created is
// removed again when its copy fails.
Status copyAt(const std::wstring& from, const std::wstring& to, bool flush) {
  const DWORD raw = ::GetFileAttributesW(from.c_str());
  if (raw == INVALID_FILE_ATTRIBUTES) return lastError();
  if (!(raw & FILE_ATTRIBUTE_DIRECTORY) || (raw & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // A link is copied as a link; a file with its attributes and times.
    const DWORD flags = COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK;
    BOOL cancel = FALSE;
    if (!::CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, &cancel, flags)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) removeAt(to);
      return fromError(error);
    }
    if (flush && !(raw & FILE_ATTRIBUTE_REPARSE_POINT))
      if (Status e = flushFile(to); !e.ok()) {
        removeAt(to);
        return e;
      }
    return Status();
  }
  if (!::CreateDirectoryExW(from.c_str(), to.c_str(), nullptr) && !::CreateDirectoryW(to.c_str(), nullptr))
    return lastError();
  Status error = Status();
  for (const std::wstring& child : entryNames(from)) {
    error = copyAt(from + L"\\" + child, to + L"\\" + child, flush);
    if (!error.ok()) break;
  }
  if (error.ok()) {
    // The folder's times last, after its entries stopped changing them.
    HANDLE in = ::CreateFileW(from.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    HANDLE out = ::CreateFileW(to.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILETIME created{}, accessed{}, written{};
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
        ::GetFileTime(in, &created, &accessed, &written))
      ::SetFileTime(out, &created, &accessed, &written);
    if (in != INVALID_HANDLE_VALUE) ::CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
    ::SetFileAttributesW(to.c_str(), raw & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                            FILE_ATTRIBUTE_ARCHIVE));
  }
  if (!error.ok()) removeAt(to);
  return error;
}

bool widen(std::string_view gbk, std::wstring& out) {
  auto wide = win32::WidePath(gbk);
  if (!wide || wide->empty()) return false;
  while (wide->size() > 1 && wide->back() == L'\\') wide->pop_back();
  const auto slash = wide->find_last_of(L'\\');
  const std::wstring name = slash == std::wstring::npos ? *wide : wide->substr(slash + 1);
  if (name.empty() || name == L"." || name == L"..") return false;
  out = std::move(*wide);
  return true;
}

}  // namespace

Status CopyEntry(std::string_view from, std::string_view to, bool flush) {
  std::wstring source, target;
  if (!widen(from, source) || !widen(to, target)) return Reason::UnsafeName;
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return Reason::Exists;
  return copyAt(source, target, flush);
}

Status MoveEntry(std::string_view from, std::string_view to) {
  std::wstring source, target;
  if (!widen(from, source) || !widen(to, target)) return Reason::UnsafeName;
  // A move onto the name it already has (or one differing in letter case only) would be
  // taken by the system as done; like any existing target it is refused.
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return Reason::Exists;
  // Without MOVEFILE_REPLACE_EXISTING nothing at the target is replaced; across volumes
  // the system copies and then deletes, for a folder that fails and it is done here.
  if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return Status();
  if (::GetLastError() != ERROR_NOT_SAME_DEVICE) return lastError();
  if (Status e = copyAt(source, target, true); !e.ok()) return e;
  return removeAt(source);
}

Status RemoveEntry(std::string_view path) {
  std::wstring place;
  if (!widen(path, place)) return Reason::UnsafeName;
  return removeAt(place);
}

Status CreateSymbolicLink(std::string_view link, std::string_view target) {
  std::wstring place;
  auto wideTarget = win32::WidePath(target);
  if (!wideTarget || !widen(link, place)) return Reason::UnsafeName;
  const DWORD raw = ::GetFileAttributesW(wideTarget->c_str());
  DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (raw != INVALID_FILE_ATTRIBUTES && (raw & FILE_ATTRIBUTE_DIRECTORY)) flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
  if (!::CreateSymbolicLinkW(place.c_str(), wideTarget->c_str(), flags)) return lastError();
  return Status();
}

}  // namespace corvanel::platform
