// The texts of the list's columns and the small formatting operations that messages use.
#pragma once

#include "filelist/file_list.h"
#include "platform/file_time.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvanel {

using platform::FileTimes;
using platform::FileTimeValue;

// Splits an absolute path into its folder (ending with "/") and name. A path that ends with
// "/" gives the whole path as folder and no name. Absolute means starting with "/" or a
// drive root ("C:/"). False for an empty or relative path.
bool SplitRowPath(std::string_view path, std::string& directory, std::string& name);

std::string SizeText(std::int64_t bytes);
void AppendSizeText(std::string& out, std::int64_t bytes);
std::size_t SizeTextLength(std::int64_t bytes);
std::string TypeText(std::string_view extension);
std::string AttributeText(std::uint32_t attributes);
void AppendAttributeText(std::string& out, std::uint32_t attributes);
std::size_t AttributeTextLength(std::uint32_t attributes);
std::string TimeText(const FileTimeValue& time, std::string_view separator);
// `utf8`: the text in UTF-8 instead of GBK (the separator is appended as given).
void AppendTimeText(std::string& out, const FileTimeValue& time, std::string_view separator, bool utf8 = false);
std::size_t TimeTextLength(const FileTimeValue& time, std::size_t separatorLength);
// A time as milliseconds since 1970-01-01 UTC and back; the all-zero value is kNoFileTime.
FileTimeValue FileTimeFromMilliseconds(std::int64_t milliseconds);
std::int64_t FileTimeToMilliseconds(std::int64_t seconds, std::uint32_t nanoseconds);
std::string DurationText(double milliseconds);
// The timed part of a summary (GBK): `head`, the count, `total` and the elapsed time, then
// `average` and the time per row.
std::string TimedSummary(std::string_view head, int count, std::string_view total, double elapsed,
                         std::string_view average, int rows);

// The per-load icon cache: extension -> icon index.
using IconCache = std::unordered_map<std::string, int>;

// Adds one row at the end of the list; returns its index.
int AppendFileRow(FileList& list, std::string_view path, std::uint32_t attributes,
                  std::int64_t size, const FileTimes& times, std::string_view extension,
                  bool isFolder, IconCache& iconCache);

// Adds one loaded file at the end of the list with its facts as numbers; `hasFacts` false
// leaves the fact columns empty. Returns its index.
int AppendFileFacts(FileList& list, std::string_view folder, std::string_view name, const FileFacts& facts,
                    std::string_view extension, bool isFolder, bool hasFacts, IconCache& iconCache);

// Fits every column to its longest text (bytes), at least 9; does nothing without rows.
void AutoSizeColumns(FileList& list);

}  // namespace corvanel
