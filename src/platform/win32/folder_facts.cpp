// A folder's entries with their facts, read from the directory listing itself: the find
// data already holds the attributes, the size and the three times of every entry.
#include "platform/file_system.h"

#include "platform/text_codec.h"
#include "platform/win32/wide.h"

#include <windows.h>

#include <cwchar>

namespace corvanel::platform {
namespace {

constexpr std::uint32_t kKeptBits = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// 100-nanosecond units since 1601-01-01 UTC to milliseconds since 1970-01-01 UTC.
std::int64_t milliseconds(const FILETIME& t) {
  const std::uint64_t ticks = static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
  return (static_cast<std::int64_t>(ticks) - 116444736000000000LL) / 10000;
}

}  // namespace

bool EnumerateFolderWithFacts(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry,
                              std::vector<std::string>* unconvertible) {
  auto wide = win32::WidePath(folder);
  if (!wide) return true;
  if (!wide->empty() && wide->back() != L'\\') *wide += L'\\';
  *wide += L'*';
  WIN32_FIND_DATAW data{};
  HANDLE h = ::FindFirstFileExW(wide->c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return true;
  bool completed = true;
  FolderEntry entry;
  do {
    const wchar_t* raw = data.cFileName;
    if (raw[0] == L'.' && (raw[1] == 0 || (raw[1] == L'.' && raw[2] == 0))) continue;
    const std::wstring_view rawName(raw, std::wcslen(raw));
    auto utf8 = win32::WideToUtf8(rawName);
    auto name = utf8 ? Utf8ToGbk(*utf8) : std::nullopt;
    if (!name) {
      if (unconvertible)
        unconvertible->emplace_back(reinterpret_cast<const char*>(rawName.data()), rawName.size() * sizeof(wchar_t));
      continue;
    }
    entry.name = std::move(*name);
    entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::uint32_t attributes = data.dwFileAttributes & (kKeptBits | kAttrDirectory);
    entry.facts.attributes = attributes == 0 ? static_cast<std::uint32_t>(kAttrNormal) : attributes;
    entry.facts.size =
        entry.isFolder ? 0
                       : static_cast<std::int64_t>(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    // The times are read as ReadFileTimes reads them: never of a folder or a read-only file.
    const bool timesReadable = !entry.isFolder && !(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    entry.facts.times[0] = timesReadable ? milliseconds(data.ftCreationTime) : kNoTime;
    entry.facts.times[1] = timesReadable ? milliseconds(data.ftLastAccessTime) : kNoTime;
    entry.facts.times[2] = timesReadable ? milliseconds(data.ftLastWriteTime) : kNoTime;
    if (!onEntry(entry)) {
      completed = false;
      break;
    }
  } while (::FindNextFileW(h, &data));
  ::FindClose(h);
  return completed;
}

}  // namespace corvanel::platform
