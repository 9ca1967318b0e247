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
std::string TypeText(std::string_view extension);
std::string AttributeText(std::uint32_t attributes);
std::string TimeText(const FileTimeValue& time, std::string_view separator);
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

// Fits every column to its longest text (bytes), at least 9; does nothing without rows.
void AutoSizeColumns(FileList& list);

}  // namespace corvanel
