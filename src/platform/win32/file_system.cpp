#include "platform/file_system.h"

#include "platform/name_order.h"
#include "platform/text_codec.h"
#include "platform/win32/error_reason.h"
#include "platform/win32/wide.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>

namespace corvanel::platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::uint32_t kKeptBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// 100-nanosecond intervals since 1601 <-> the program's time values (UTC).
FileTimeValue fromFileTime(const FILETIME& ft) {
  if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0) return {};
  SYSTEMTIME t{};
  if (!::FileTimeToSystemTime(&ft, &t)) return {};
  return FileTimeValue{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

bool toFileTime(const FileTimeValue& v, FILETIME& ft) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(v.year);
  t.wMonth = static_cast<WORD>(v.month);
  t.wDay = static_cast<WORD>(v.day);
  t.wHour = static_cast<WORD>(v.hour);
  t.wMinute = static_cast<WORD>(v.minute);
  t.wSecond = static_cast<WORD>(v.second);
  t.wMilliseconds = static_cast<WORD>(v.milliseconds);
  return ::SystemTimeToFileTime(&t, &ft) != 0;
}

std::uint64_t toMilliseconds(const FILETIME& ft) {
  return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / 10000;
}

// 100-nanosecond units since 1601-01-01 UTC to milliseconds since 1970-01-01 UTC.
std::int64_t unixMilliseconds(const FILETIME& t) {
  const std::uint64_t ticks = static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
  return (static_cast<std::int64_t>(ticks) - 116444736000000000LL) / 10000;
}

std::uint32_t attributesFrom(DWORD raw) {
  const std::uint32_t attributes = raw & (kKeptBits | kAttrDirectory);
  return attributes == 0 ? kAttrNormal : attributes;
}

bool readData(const std::wstring& wide, WIN32_FILE_ATTRIBUTE_DATA& data) {
  return ::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) != 0;
}

// A handle for reading and writing, as the times are read and set: never a folder, never a
// read-only file.
HANDLE openReadWrite(const std::wstring& wide) {
  // Checked here as well, so that an administrator's handle does not open a read-only file.
  const DWORD raw = ::GetFileAttributesW(wide.c_str());
  if (raw == INVALID_FILE_ATTRIBUTES || (raw & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return INVALID_HANDLE_VALUE;
  return ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

void fillTimes(const FILETIME& created, const FILETIME& accessed, const FILETIME& written, FileTimes& times) {
  times[0] = fromFileTime(created);
  times[1] = fromFileTime(accessed);
  times[2] = fromFileTime(written);
}

FileIdentity identityOf(const std::wstring& wide) {
  HANDLE h = ::CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  if (!ok) return {};
  return FileIdentity{info.dwVolumeSerialNumber,
                      static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow, true};
}

// One listed entry as both listing calls give it.
struct ListedEntry {
  std::wstring_view name;
  DWORD attributes = 0;
  std::uint64_t size = 0;
  FILETIME created{}, accessed{}, written{};
  std::uint64_t fileId = 0;  // 0: the listing gave none
};

FILETIME fileTimeOf(const LARGE_INTEGER& t) {
  return FILETIME{t.LowPart, static_cast<DWORD>(t.HighPart)};
}

// The folder's entries with their file numbers, from one handle of it; false when the
// file system does not list that way (the caller then uses FindFirstFileExW).
bool listWithIds(const std::wstring& folder, const std::function<void(const ListedEntry&)>& add,
                 std::uint32_t& volume) {
  HANDLE dir = ::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(dir, &info)) {
    ::CloseHandle(dir);
    return false;
  }
  volume = info.dwVolumeSerialNumber;
  constexpr std::size_t kBufferBytes = 64 * 1024;
  const auto buffer = std::make_unique<std::uint64_t[]>(kBufferBytes / sizeof(std::uint64_t));
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  while (::GetFileInformationByHandleEx(dir, kind, buffer.get(), kBufferBytes)) {
    kind = FileIdBothDirectoryInfo;
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
    for (std::size_t at = 0;;) {
      const auto* e = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + at);
      ListedEntry entry;
      entry.name = std::wstring_view(e->FileName, e->FileNameLength / sizeof(wchar_t));
      entry.attributes = e->FileAttributes;
      entry.size = static_cast<std::uint64_t>(e->EndOfFile.QuadPart);
      entry.created = fileTimeOf(e->CreationTime);
      entry.accessed = fileTimeOf(e->LastAccessTime);
      entry.written = fileTimeOf(e->LastWriteTime);
      entry.fileId = static_cast<std::uint64_t>(e->FileId.QuadPart);
      add(entry);
      if (e->NextEntryOffset == 0) break;
      at += e->NextEntryOffset;
    }
  }
  const DWORD error = ::GetLastError();
  ::CloseHandle(dir);
  return error == ERROR_NO_MORE_FILES;
}

void listWithFind(std::wstring folder, const std::function<void(const ListedEntry&)>& add) {
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  folder += L'*';
  WIN32_FIND_DATAW data{};
  HANDLE h = ::FindFirstFileExW(folder.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    ListedEntry entry;
    entry.name = std::wstring_view(data.cFileName, std::wcslen(data.cFileName));
    entry.attributes = data.dwFileAttributes;
    entry.size = static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    entry.created = data.ftCreationTime;
    entry.accessed = data.ftLastAccessTime;
    entry.written = data.ftLastWriteTime;
    add(entry);
  } while (::FindNextFileW(h, &data));
  ::FindClose(h);
}

// A folder's entries from its directory listing; with `withFacts` each entry's facts come
// from the listing, which already holds the attributes, the size and the three times.
// Files carry the identity the listing gives where it agrees with what the file itself
// reports (checked on the first file); folders carry none, as on POSIX.
bool enumerate(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry,
               std::vector<std::string>* unconvertible, bool withFacts) {
  const auto wide = win32::WidePath(folder);
  if (!wide) return true;
  std::wstring prefix = *wide;
  if (!prefix.empty() && prefix.back() != L'\\') prefix += L'\\';
  // All entries first, each with its order key, then given out in name order: NTFS lists
  // in about that order, other file systems (FAT, shares) in any.
  std::vector<FolderEntry> entries;
  NameOrderKeys keys;
  std::uint32_t volume = 0;
  enum class Numbers { Unchecked, Agree, Differ } numbers = Numbers::Unchecked;
  const auto add = [&](const ListedEntry& listed) {
    const std::wstring_view raw = listed.name;
    if (raw == L"." || raw == L"..") return;
    auto utf8 = win32::WideToUtf8(raw);
    auto name = utf8 ? Utf8ToGbk(*utf8) : std::nullopt;
    if (!name) {
      // A name with a lone surrogate has no UTF-8 form: its UTF-16 units are kept as bytes.
      if (unconvertible)
        unconvertible->emplace_back(reinterpret_cast<const char*>(raw.data()), raw.size() * sizeof(wchar_t));
      return;
    }
    FolderEntry& entry = entries.emplace_back();
    entry.name = std::move(*name);
    entry.isFolder = (listed.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!entry.isFolder && listed.fileId != 0) {
      if (numbers == Numbers::Unchecked)
        numbers = identityOf(prefix + std::wstring(raw)) == FileIdentity{volume, listed.fileId, true} ? Numbers::Agree
                                                                                                      : Numbers::Differ;
      if (numbers == Numbers::Agree) entry.identity = FileIdentity{volume, listed.fileId, true};
    }
    keys.Add(*utf8);
    if (withFacts) {
      entry.facts.attributes = attributesFrom(listed.attributes);
      entry.facts.size = entry.isFolder ? 0 : static_cast<std::int64_t>(listed.size);
      // The times are read as ReadFileTimes reads them: never of a folder or a read-only file.
      const bool timesReadable = !entry.isFolder && !(listed.attributes & FILE_ATTRIBUTE_READONLY);
      entry.facts.times[0] = timesReadable ? unixMilliseconds(listed.created) : kNoTime;
      entry.facts.times[1] = timesReadable ? unixMilliseconds(listed.accessed) : kNoTime;
      entry.facts.times[2] = timesReadable ? unixMilliseconds(listed.written) : kNoTime;
    }
  };
  const std::size_t unconvertibleBefore = unconvertible ? unconvertible->size() : 0;
  if (!listWithIds(*wide, add, volume)) {
    // Not listed whole that way: everything again through FindFirstFileExW.
    entries.clear();
    keys.Clear();
    if (unconvertible) unconvertible->resize(unconvertibleBefore);
    numbers = Numbers::Unchecked;
    volume = 0;
    listWithFind(*wide, add);
  }

  const std::vector<std::uint32_t> order =
      keys.Order([&](std::uint32_t a, std::uint32_t b) { return entries[a].name < entries[b].name; });
  for (const std::uint32_t i : order)
    if (!onEntry(entries[i])) return false;
  return true;
}

}  // namespace

std::optional<std::string> NativePath(std::string_view gbkPath) {
  auto utf8 = GbkToUtf8(gbkPath);
  if (!utf8) return std::nullopt;
  for (auto& c : *utf8)
    if (c == '/') c = '\\';
  return utf8;
}

std::optional<std::string> PathFromNative(std::string_view nativePath) {
  // "\" is ASCII in UTF-8, so a byte-wise swap touches separators only.
  std::string utf8(nativePath);
  for (auto& c : utf8)
    if (c == '\\') c = '/';
  return Utf8ToGbk(utf8);
}

std::optional<std::string> AbsolutePathFromNative(std::string_view nativePath) {
  const auto wide = win32::Utf8ToWide(nativePath);
  if (!wide || wide->empty()) return std::nullopt;
  const DWORD n = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (n == 0) return std::nullopt;
  std::wstring full(n, L'\0');
  const DWORD m = ::GetFullPathNameW(wide->c_str(), n, full.data(), nullptr);
  if (m == 0 || m >= n) return std::nullopt;
  full.resize(m);
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  return win32::GbkFromWide(full);
}

Result<std::uint32_t> ReadAttributes(std::string_view path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return Reason::Unconvertible;
  const DWORD raw = ::GetFileAttributesW(wide->c_str());
  if (raw == INVALID_FILE_ATTRIBUTES) return win32::LastErrorReason();
  return attributesFrom(raw);
}

Status SetAttributes(std::string_view path, std::uint32_t attributes) {
  const auto wide = win32::WidePath(path);
  if (!wide) return Reason::Unconvertible;
  const DWORD raw = ::GetFileAttributesW(wide->c_str());
  if (raw == INVALID_FILE_ATTRIBUTES) return win32::LastErrorReason();
  const DWORD wanted = (raw & ~DWORD{kKeptBits | FILE_ATTRIBUTE_NORMAL}) | (attributes & kKeptBits);
  if (!::SetFileAttributesW(wide->c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted))
    return win32::LastErrorReason();
  return {};
}

Result<FileTimes> ReadFileTimes(std::string_view path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return Reason::Unconvertible;
  HANDLE h = openReadWrite(*wide);
  if (h == INVALID_HANDLE_VALUE) return win32::LastErrorReason();
  FILETIME created{}, accessed{}, written{};
  const bool ok = ::GetFileTime(h, &created, &accessed, &written) != 0;
  const Reason why = ok ? Reason::Other : win32::LastErrorReason();
  ::CloseHandle(h);
  if (!ok) return why;
  FileTimes times{};
  fillTimes(created, accessed, written, times);
  return times;
}

Status SetFileTimes(std::string_view path, std::vector<FileTimeValue> times) {
  while (times.size() < 3) times.push_back(FileTimeValue{});
  const auto wide = win32::WidePath(path);
  if (!wide) return Reason::Unconvertible;
  FILETIME ft[3]{};
  const FILETIME* chosen[3]{};
  for (int i = 0; i < 3; ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (!IsValidFileTime(times[index])) continue;
    if (!toFileTime(times[index], ft[i])) return Failure{Reason::Other, "the system cannot take that time"};
    chosen[i] = &ft[i];
  }
  HANDLE h = openReadWrite(*wide);
  if (h == INVALID_HANDLE_VALUE) return win32::LastErrorReason();
  // A time asked for as it already is needs no change.
  FILETIME before[3]{};
  bool ok = ::GetFileTime(h, &before[0], &before[1], &before[2]) != 0;
  for (int i = 0; ok && i < 3; ++i)
    if (chosen[i] && toMilliseconds(before[i]) == toMilliseconds(ft[i])) chosen[i] = nullptr;
  if (ok && (chosen[0] || chosen[1] || chosen[2])) ok = ::SetFileTime(h, chosen[0], chosen[1], chosen[2]) != 0;
  const Reason why = ok ? Reason::Other : win32::LastErrorReason();
  const bool changed = ok && (chosen[0] || chosen[1] || chosen[2]);
  ::CloseHandle(h);
  if (!ok) return why;
  if (!changed) return {};
  // A time the system did not take (a file system clamps what it cannot store) is a
  // failure, never a silent success, and the file's times go back to what they were. The
  // times are read again by name, as the file system holds them, not from the handle.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (::GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &data)) {
    const FILETIME now[3] = {data.ftCreationTime, data.ftLastAccessTime, data.ftLastWriteTime};
    for (int i = 0; ok && i < 3; ++i)
      if (chosen[i] && toMilliseconds(now[i]) != toMilliseconds(ft[i])) ok = false;
  } else {
    ok = false;
  }
  if (!ok) {
    HANDLE back = openReadWrite(*wide);
    if (back != INVALID_HANDLE_VALUE) {
      ::SetFileTime(back, chosen[0] ? &before[0] : nullptr, chosen[1] ? &before[1] : nullptr,
                    chosen[2] ? &before[2] : nullptr);
      ::CloseHandle(back);
    }
    return Failure{Reason::Other, "the file system did not keep that time"};
  }
  return {};
}

PathFacts ReadPathFacts(std::string_view path) {
  PathFacts facts;
  const auto wide = win32::WidePath(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!wide || !readData(*wide, data)) return facts;
  facts.attributes = attributesFrom(data.dwFileAttributes);
  const bool folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  facts.size = folder ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
  // The times count only where the open for reading and writing would succeed.
  if (!folder && !(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
    fillTimes(data.ftCreationTime, data.ftLastAccessTime, data.ftLastWriteTime, facts.times);
    facts.timesRead = true;
  }
  return facts;
}

FileIdentity ReadIdentity(std::string_view path) {
  const auto wide = win32::WidePath(path);
  return wide ? identityOf(*wide) : FileIdentity{};
}

EntryKind ReadEntryKind(std::string_view path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return {};
  const DWORD raw = ::GetFileAttributesW(wide->c_str());
  if (raw == INVALID_FILE_ATTRIBUTES) return {};
  EntryKind kind;
  kind.readable = true;
  kind.isFolder = raw & FILE_ATTRIBUTE_DIRECTORY;
  kind.identity = identityOf(*wide);
  return kind;
}

Status RenameNoReplace(std::string_view from, std::string_view to) {
  const auto wideFrom = win32::WidePath(from);
  const auto wideTo = win32::WidePath(to);
  if (!wideFrom || !wideTo) return Reason::UnsafeName;
  // A name longer than any Windows file system stores (255 UTF-16 units) is too long,
  // whatever error the system would give for it.
  const auto slash = wideTo->find_last_of(L'\\');
  if (wideTo->size() - (slash == std::wstring::npos ? 0 : slash + 1) > 255) return Reason::TooLong;
  // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
  if (::MoveFileExW(wideFrom->c_str(), wideTo->c_str(), 0)) return {};
  return win32::LastErrorReason();
}

bool PathExists(std::string_view path) { return ReadAttributes(path).ok(); }

bool IsFolder(std::string_view path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return false;
  const DWORD raw = ::GetFileAttributesW(wide->c_str());
  return raw != INVALID_FILE_ATTRIBUTES && (raw & FILE_ATTRIBUTE_DIRECTORY);
}

Result<std::int64_t> FileSize(std::string_view path) {
  const auto wide = win32::WidePath(path);
  if (!wide) return Reason::Unconvertible;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!readData(*wide, data)) return win32::LastErrorReason();
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
}

bool EnumerateFolder(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry,
                     std::vector<std::string>* unconvertible) {
  return enumerate(folder, onEntry, unconvertible, false);
}

bool EnumerateFolderWithFacts(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry,
                              std::vector<std::string>* unconvertible) {
  return enumerate(folder, onEntry, unconvertible, true);
}

Result<std::string> ReadWholeFile(std::string_view path, std::size_t maxBytes) {
  return ReadFileRange(path, 0, maxBytes);
}

}  // namespace corvanel::platform
