/*
 * Reads, writes and rewrites regular files on Windows by path. Each call opens its own handle
 * through the RAII Handle and uses positional I/O (OVERLAPPED offsets), never the file pointer.
 * ReplaceFileHead builds a full copy with the new head beside the resolved file, gives it the
 * file's security and attributes, and syncs it through DurableWrite. It then moves the copy over
 * the name, after checking that the name still refers to the same unchanged file with a single
 * link. The copy's name is fixed per file, so a copy left by an interrupted rewrite is removed by
 * the next one.
 */
#include "platform/file_system.h"

#include "platform/win32/error_reason.h"
#include "platform/win32/wide.h"

#include <windows.h>
#include <aclapi.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <string>

namespace corvanel::platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Owns one HANDLE; it cannot be copied and is closed on destruction.
class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  // Closes the held handle, if any, before taking the new one.
  void reset(HANDLE h = INVALID_HANDLE_VALUE) {
    if (ok()) ::CloseHandle(h_);
    h_ = h;
  }
  // Unlike reset, this reports whether CloseHandle succeeded, where a failed close can mean lost
  // data. The handle is forgotten either way.
  bool close() {
    const bool closed = ::CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

// A regular file (never a folder); for writing, never a read-only one.
Status openRegular(std::string_view path, bool writing, Handle& h) {
  const auto wide = win32::WidePath(path);
  if (!wide) return Reason::Unconvertible;
  // Attributes are read by name before opening, so a folder or a read-only file is refused with
  // its own reason.
  const DWORD raw = ::GetFileAttributesW(wide->c_str());
  if (raw == INVALID_FILE_ATTRIBUTES) return win32::LastErrorReason();
  if (raw & FILE_ATTRIBUTE_DIRECTORY) return Reason::NotRegular;
  if (writing && (raw & FILE_ATTRIBUTE_READONLY)) return Reason::Permission;
  // kShareAll lets other readers, writers and deleters keep working on the file meanwhile.
  h.reset(::CreateFileW(wide->c_str(), writing ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, kShareAll, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.ok()) return win32::LastErrorReason();
  return {};
}

// -1 when the size cannot be read; GetLastError still holds the cause for the caller.
std::int64_t lengthOf(HANDLE h) {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(h, &size) ? size.QuadPart : -1;
}

// Splits a 64-bit offset: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(offset);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

// Writes the whole buffer at the offset in chunks of at most 1 GiB. A write of zero bytes counts
// as failure, so the loop cannot spin.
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

// Reads until size bytes or the end of the file, and done holds the count even on failure. An end
// reported as ERROR_HANDLE_EOF is success.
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

// Sets the end of the file to length, cutting or extending it.
bool truncateTo(HANDLE h, std::uint64_t length) {
  FILE_END_OF_FILE_INFO info{};
  info.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  return ::SetFileInformationByHandle(h, FileEndOfFileInfo, &info, sizeof info) != 0;
}

// The final path of a file, links resolved, as a wide path for the system calls.
std::optional<std::wstring> resolved(HANDLE h) {
  // The first call returns the size needed, terminator included. If the second call reports that
  // much or more, the path changed between the calls and is refused.
  const DWORD n = ::GetFinalPathNameByHandleW(h, nullptr, 0, FILE_NAME_NORMALIZED);
  if (n == 0) return std::nullopt;
  std::wstring out(n, L'\0');
  const DWORD m = ::GetFinalPathNameByHandleW(h, out.data(), n, FILE_NAME_NORMALIZED);
  if (m == 0 || m >= n) return std::nullopt;
  out.resize(m);
  return out;
}

// The same volume serial and 64-bit file index mean the same file, whatever the names.
bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

Reason openError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_CANT_RESOLVE_FILENAME: return Reason::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return Reason::Permission;
    default: return Reason::Other;
  }
}

// The name of the copy made beside `name`, fixed for a given file (its name and its file
// number), so that a copy left by an interrupted rewrite is found and removed by the next
// one, and a file of the user's cannot bear that name by chance.
std::wstring copyName(const std::wstring& name, std::uint64_t fileNumber) {
  wchar_t number[17];
  std::swprintf(number, 17, L"%016llx", static_cast<unsigned long long>(fileNumber));
  const std::wstring prefix = L".corvanel-tmp-" + std::wstring(number) + L"-";
  // The prefix is 31 units (14 + 16 hex digits + '-'). A name of up to 224 units is kept as it is,
  // and a longer one is replaced by its hash so that the copy's name stays short.
  if (prefix.size() + name.size() <= MAX_PATH - 5) return prefix + name;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the UTF-16 units
  for (wchar_t c : name) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
  wchar_t text[17];
  std::swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(hash));
  return prefix + text;
}

// The copy at `to` gets the file's owner, group and access list. Giving it another owner
// or group needs a privilege the user may not hold: that is a refusal, as on the other
// systems. The copy's path is used, so that its handle needs no rights on security.
Status copySecurity(HANDLE from, const std::wstring& to) {
  PSID owner = nullptr, group = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  constexpr SECURITY_INFORMATION kWhat = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                         DACL_SECURITY_INFORMATION;
  // A file system without security descriptors has nothing to carry.
  if (::GetSecurityInfo(from, SE_FILE_OBJECT, kWhat, &owner, &group, &dacl, nullptr, &sd) != ERROR_SUCCESS)
    return Status();
  std::wstring path = to;
  PSID ownerNow = nullptr, groupNow = nullptr;
  PSECURITY_DESCRIPTOR sdNow = nullptr;
  // Permission unless reading the copy's owner and group, and setting whatever differs, both
  // succeed.
  Status result = Reason::Permission;
  if (::GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION,
                              &ownerNow, &groupNow, nullptr, nullptr, &sdNow) == ERROR_SUCCESS) {
    // The access list is always set when the file has one. Owner and group are set only when they
    // differ, so the privilege for changing them is needed only then.
    SECURITY_INFORMATION change = dacl ? DACL_SECURITY_INFORMATION : 0;
    if (owner && ownerNow && !::EqualSid(owner, ownerNow)) change |= OWNER_SECURITY_INFORMATION;
    if (group && groupNow && !::EqualSid(group, groupNow)) change |= GROUP_SECURITY_INFORMATION;
    if (change == 0 || ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, change, owner, group, dacl, nullptr) ==
                           ERROR_SUCCESS)
      result = Status();
    ::LocalFree(sdNow);
  }
  ::LocalFree(sd);
  return result;
}

}  // namespace

// Fails on folders and on names that do not open.
Result<std::int64_t> RegularFileLength(std::string_view path) {
  Handle h;
  if (Status opened = openRegular(path, false, h); !opened) return opened.failure();
  const std::int64_t length = lengthOf(h.get());
  if (length < 0) return win32::LastErrorReason();
  return length;
}

Result<std::string> ReadFileRange(std::string_view path, std::uint64_t offset, std::size_t count) {
  Handle h;
  if (Status opened = openRegular(path, false, h); !opened) return opened.failure();
  const std::int64_t length = lengthOf(h.get());
  if (length < 0) return win32::LastErrorReason();
  const auto size = static_cast<std::uint64_t>(length);
  // An offset at or past the end reads nothing, and that is not a failure.
  if (offset >= size) return std::string();
  // At most count bytes, clipped to what follows offset: a 100-byte file read at 90 for 50 gives
  // 10.
  std::string data(static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset)), '\0');
  std::size_t done = 0;
  if (!readAt(h.get(), data.data(), data.size(), offset, done)) return win32::LastErrorReason();
  // The file may have shrunk since its length was taken; only the bytes actually read are kept.
  data.resize(done);
  return data;
}

Status WriteFileAt(std::string_view path, std::uint64_t offset, std::string_view data,
                   std::optional<std::uint64_t> restoreLength) {
  Handle h;
  if (Status opened = openRegular(path, true, h); !opened) return opened;
  // The data must be written and flushed to disk before success is reported.
  const bool ok = writeAll(h.get(), data.data(), data.size(), offset) && ::FlushFileBuffers(h.get());
  if (ok) return {};
  // Read before truncateTo, which would overwrite the last error.
  const Reason why = win32::LastErrorReason();
  // On failure the file is cut back to restoreLength when one is given. If that cut also fails,
  // the message says so, alongside the write's reason.
  if (restoreLength && !truncateTo(h.get(), *restoreLength)) return Failure{why, "the file could not be cut back"};
  return why;
}

Result<std::string> ReadFileHead(std::string_view path, std::size_t count) {
  Handle h;
  if (Status opened = openRegular(path, false, h); !opened) return opened.failure();
  const std::int64_t length = lengthOf(h.get());
  if (length < 0) return win32::LastErrorReason();
  auto limit = std::min<std::uint64_t>(count, static_cast<std::uint64_t>(length));
  // A sparse file gives only its first allocated range that starts at offset 0.
  BY_HANDLE_FILE_INFORMATION info{};
  // For a sparse file, the read is limited to the allocated range that begins at offset 0.
  if (limit > 0 && ::GetFileInformationByHandle(h.get(), &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_SPARSE_FILE)) {
    FILE_ALLOCATED_RANGE_BUFFER query{};
    query.FileOffset.QuadPart = 0;
    query.Length.QuadPart = static_cast<LONGLONG>(limit);
    FILE_ALLOCATED_RANGE_BUFFER range{};
    DWORD returned = 0;
    // ERROR_MORE_DATA still fills in the first range, which is all that is needed.
    if (::DeviceIoControl(h.get(), FSCTL_QUERY_ALLOCATED_RANGES, &query, sizeof query, &range, sizeof range,
                          &returned, nullptr) ||
        ::GetLastError() == ERROR_MORE_DATA) {
      // No range, or a first range that starts later, means the head is unallocated and the result
      // is empty. Example: a first range at 4096 gives an empty string; a range 0..1000 with limit
      // 4096 gives 1000 bytes.
      if (returned < sizeof range || range.FileOffset.QuadPart != 0) limit = 0;
      else limit = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(range.Length.QuadPart));
    }
  }
  std::string data(static_cast<std::size_t>(limit), '\0');
  std::size_t done = 0;
  if (!readAt(h.get(), data.data(), data.size(), 0, done)) return win32::LastErrorReason();
  data.resize(done);
  return data;
}

Status ReplaceFileHead(std::string_view path, std::uint64_t removeBytes, std::string_view head,
                       DurableWatch* watch) {
  const auto wide = win32::WidePath(path);
  if (!wide) return Reason::Unconvertible;
  const DWORD raw = ::GetFileAttributesW(wide->c_str());
  if (raw == INVALID_FILE_ATTRIBUTES) return openError(::GetLastError());
  // A folder reports Other here, not NotRegular.
  if (raw & FILE_ATTRIBUTE_DIRECTORY) return Reason::Other;
  if (raw & FILE_ATTRIBUTE_READONLY) return Reason::Permission;
  // Opened for writing, so that a file the user may not change is refused here; other
  // writers are shut out until the rewrite is over, which also makes it one at a time.
  Handle source(::CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (!source.ok()) return openError(::GetLastError());
  BY_HANDLE_FILE_INFORMATION st{};
  if (!::GetFileInformationByHandle(source.get(), &st) || (st.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return Reason::Other;
  // A file with more than one name is refused: moving a new file over one name would leave the
  // other names on the old contents.
  if (st.nNumberOfLinks > 1) return Reason::HardLinked;
  const std::uint64_t length = static_cast<std::uint64_t>(st.nFileSizeHigh) << 32 | st.nFileSizeLow;
  // removeBytes may equal the length, which leaves only the new head.
  if (removeBytes > length) return Reason::Other;
  // The copy goes beside the resolved file, not beside a link that led to it, and the move later
  // targets that resolved path.
  const auto target = resolved(source.get());
  if (!target) return Reason::Other;
  const auto slash = target->find_last_of(L"\\/");
  if (slash == std::wstring::npos || slash + 1 >= target->size()) return Reason::Other;
  const std::wstring temp =
      target->substr(0, slash + 1) +
      copyName(target->substr(slash + 1), static_cast<std::uint64_t>(st.nFileIndexHigh) << 32 | st.nFileIndexLow);

  // A copy left by an interrupted rewrite goes first; only a plain file is removed.
  const DWORD stale = ::GetFileAttributesW(temp.c_str());
  if (stale != INVALID_FILE_ATTRIBUTES && !(stale & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    // Read-only is cleared first, because DeleteFileW refuses read-only files. A delete that still
    // fails makes CREATE_NEW below fail.
    if (stale & FILE_ATTRIBUTE_READONLY) ::SetFileAttributesW(temp.c_str(), stale & ~FILE_ATTRIBUTE_READONLY);
    ::DeleteFileW(temp.c_str());
  }
  // CREATE_NEW never opens an existing name, and share mode 0 keeps everyone else out of the copy
  // while it is built.
  Handle out(::CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.ok()) return ::GetLastError() == ERROR_ACCESS_DENIED ? Reason::Permission : Reason::Other;
  bool placed = false;
  // On every return before the move, this closes the copy and deletes it. out is reset first,
  // because the copy cannot be deleted while this unshared handle is open.
  struct Discard {
    const std::wstring& temp;
    Handle& out;
    bool& placed;
    ~Discard() {
      if (placed) return;
      out.reset();
      ::DeleteFileW(temp.c_str());
    }
  } discard{temp, out, placed};

  // The new head goes at offset 0, and the rest of the file after removeBytes follows it.
  if (!writeAll(out.get(), head.data(), head.size(), 0)) return Reason::Other;
  std::string buffer(64 * 1024, '\0');
  // Example: with removeBytes 100 and a 40-byte head, source byte 100 lands at offset 40, and the
  // copy is 60 bytes shorter than the file.
  std::uint64_t from = removeBytes, to = head.size();
  for (;;) {
    std::size_t n = 0;
    if (!readAt(source.get(), buffer.data(), buffer.size(), from, n)) return Reason::Other;
    if (n == 0) break;
    if (!writeAll(out.get(), buffer.data(), n, to)) return Reason::Other;
    from += n;
    to += n;
  }
  // Security is copied before the sync and the move, so the copy never takes the name with default
  // rights.
  if (Status e = copySecurity(source.get(), temp); !e) return e;
  // The sync goes through DurableWrite, so a watch sees it under the target's UTF-8 name (empty
  // when that does not convert).
  if (!DurableWrite(out.get(), DurableStep::Sync, {}, win32::WideToUtf8(*target).value_or(std::string()), watch))
    return Reason::Other;
  // A failed close may mean unwritten data, so it ends the rewrite.
  if (!out.close()) return Reason::Other;
  // The attribute word the file had (read-only was refused above).
  constexpr DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  // Only these attributes are carried over, set on the closed copy by its name.
  if ((st.dwFileAttributes & kCarried) && !::SetFileAttributesW(temp.c_str(), st.dwFileAttributes & kCarried))
    return Reason::Permission;

  // The name must still refer to the file that was read, unchanged since, with one link.
  BY_HANDLE_FILE_INFORMATION now{};
  // Size and last write time on the still-open source are compared with the first reading. Any
  // difference means the file changed meanwhile, and the rewrite is abandoned.
  if (!::GetFileInformationByHandle(source.get(), &now) || now.nFileSizeHigh != st.nFileSizeHigh ||
      now.nFileSizeLow != st.nFileSizeLow ||
      ::CompareFileTime(&now.ftLastWriteTime, &st.ftLastWriteTime) != 0)
    return Reason::Other;
  {
    // Opens whatever the name holds now, with no access rights: a link as itself, and a folder
    // thanks to FILE_FLAG_BACKUP_SEMANTICS. Its identity is compared with the file that was read.
    Handle named(::CreateFileW(target->c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!named.ok() || !::GetFileInformationByHandle(named.get(), &info) || !sameFile(info, st))
      return Reason::Missing;
    if (info.nNumberOfLinks > 1) return Reason::HardLinked;
  }
  // Windows has no exchange of two names: the check above and this move are two steps.
  source.reset();
  // The source handle was closed just before, so this process no longer holds the file being
  // replaced.
  if (!::MoveFileExW(temp.c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return ::GetLastError() == ERROR_ACCESS_DENIED ? Reason::Permission : Reason::Other;
  // From here the copy is the file, and Discard leaves it alone.
  placed = true;
  return Status();
}

}  // namespace corvanel::platform
