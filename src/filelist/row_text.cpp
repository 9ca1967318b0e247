#include "filelist/row_text.h"

#include "engine/gbk_text.h"
#include "engine/names.h"
#include "platform/file_types.h"
#include "platform/text_codec.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace corvanel {

using platform::Gbk;

namespace {

void appendInt(std::string& out, std::int64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  out.append(buffer, end);
}

}  // namespace

bool SplitRowPath(std::string_view path, std::string& directory, std::string& name) {
  // Absolute: "/..." or a drive root "X:/...".
  const bool driveRoot = path.size() >= 3 && path[1] == ':' && path[2] == '/' &&
                         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (path.empty() || (path.front() != '/' && !driveRoot)) return false;
  const auto slash = FindLastSeparator(path);
  if (slash + 1 == path.size()) {
    directory.assign(path);
    return true;
  }
  directory.assign(path.substr(0, slash + 1));
  name.assign(path.substr(slash + 1));
  return true;
}

std::string SizeText(std::int64_t bytes) {
  std::string out;
  if (bytes < 1024) {
    appendInt(out, bytes);
    out += " B";
    return out;
  }
  std::int64_t v = bytes / 1024;
  const char* unit = " KB";
  if (v >= 1024) {
    v /= 1024;
    unit = " MB";
    if (v >= 1024) {
      v /= 1024;
      unit = "GB";
      if (v >= 1024) {
        v /= 1024;
        unit = " TB";
      }
    }
  }
  appendInt(out, v);
  out += unit;
  return out;
}

std::string TypeText(std::string_view extension) {
  static const std::string kNoFormat = Gbk("无格式文件");
  static const std::string kFile = Gbk(" 文件");
  if (extension.empty()) return kNoFormat;
  // Rows of one load mostly repeat their extension: the last answer is kept per thread.
  thread_local std::string lastExtension;
  thread_local std::string lastText;
  if (!lastText.empty() && extension == lastExtension) return lastText;
  std::string description = platform::FileTypeDescription(extension);
  lastExtension.assign(extension);
  if (!description.empty()) return lastText = description;
  std::string out;
  for (std::size_t i = 0; i < extension.size();) {
    const std::size_t len = GbkCharLength(extension, i);
    if (len == 1) out += AsciiUpper(extension[i]);
    else out.append(extension.substr(i, len));
    i += len;
  }
  return lastText = out + kFile;
}

std::string AttributeText(std::uint32_t attributes) {
  static const std::pair<std::uint32_t, std::string> kNames[] = {
      {1, Gbk("只读")}, {2, Gbk("隐藏")}, {4, Gbk("系统")}, {16, Gbk("目录")}, {32, Gbk("存档")}};
  std::string out;
  for (const auto& [bit, name] : kNames) {
    if (!(attributes & bit)) continue;
    if (!out.empty()) out += ',';
    out += name;
  }
  return out;
}

std::string TimeText(const FileTimeValue& t, std::string_view separator) {
  static const std::string kWeek = Gbk("星期");
  static const std::string kDays[7] = {Gbk("日"), Gbk("一"), Gbk("二"), Gbk("三"),
                                       Gbk("四"), Gbk("五"), Gbk("六")};
  static const std::string kUnits[7] = {Gbk("年"), Gbk("月"), Gbk("日"), Gbk("时"),
                                        Gbk("分"), Gbk("秒"), Gbk("毫秒")};
  std::string out;
  out.reserve(48);
  out += kWeek;
  if (t.dayOfWeek >= 0 && t.dayOfWeek <= 6) out += kDays[t.dayOfWeek];
  else appendInt(out, t.dayOfWeek);
  out += separator;
  const std::int32_t values[7] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds};
  for (int i = 0; i < 7; ++i) {
    appendInt(out, values[i]);
    out += kUnits[i];
  }
  return out;
}

std::string TimedSummary(std::string_view head, int count, std::string_view total, double elapsed,
                         std::string_view average, int rows) {
  std::string text(head);
  text += std::to_string(count);
  text += total;
  text += DurationText(elapsed);
  text += average;
  text += DurationText(rows > 0 ? elapsed / rows : 0.0);
  return text;
}

std::string DurationText(double ms) {
  static const std::string kMs = Gbk(" 毫秒");
  static const std::string kS = Gbk(" 秒");
  static const std::string kM = Gbk(" 分");
  static const std::string kH = Gbk(" 时");
  if (!std::isfinite(ms)) ms = 0;
  const auto below = [](double v, double limit) { return v < limit && std::fabs(v - limit) > 1e-7; };
  double value = ms;
  const std::string* unit = &kMs;
  if (!below(ms, 1000)) {
    const double s = ms / 1000;
    value = s;
    unit = &kS;
    if (!below(s, 60)) {
      const double m = s / 60;
      value = m;
      unit = &kM;
      if (!below(m, 60)) {
        value = m / 60;
        unit = &kH;
      }
    }
  }
  const double rounded = std::round(value * 100) / 100;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 2);
  (void)ec;
  std::string text(buffer, end);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text + *unit;
}

int AppendFileRow(FileList& list, std::string_view path, std::uint32_t attributes,
                  std::int64_t size, const FileTimes& times, std::string_view extension,
                  bool isFolder, IconCache& iconCache) {
  static const std::string kFolder = Gbk("文件夹");
  FileListRow row;
  std::string directory, name;
  SplitRowPath(path, directory, name);

  const bool cacheable = !isFolder && extension != "exe" && extension != "ico" && extension != "lnk";
  int icon = -1;
  if (cacheable) {
    if (auto it = iconCache.find(std::string(extension)); it != iconCache.end()) icon = it->second;
  }
  if (icon < 0) {
    icon = list.AddIcon(RowIcon{std::string(path), std::string(extension), isFolder});
    if (cacheable) iconCache.emplace(std::string(extension), icon);
  }
  row.icon = icon;
  row.columns[kColName] = std::move(name);
  row.columns[kColSize] = SizeText(size);
  row.size = size;
  row.columns[kColType] = isFolder ? kFolder : TypeText(extension);
  row.columns[kColAttributes] = AttributeText(attributes);
  row.columns[kColCreated] = TimeText(times[0], ",");
  row.columns[kColAccessed] = TimeText(times[1], ",");
  row.columns[kColModified] = TimeText(times[2], ",");
  row.columns[kColFolder] = std::move(directory);
  return list.Append(std::move(row));
}

void AutoSizeColumns(FileList& list) {
  std::array<std::size_t, kColumnCount> longest{};
  const bool any = list.ReadRows([&](const std::vector<FileListRow>& rows) {
    if (rows.empty()) return false;
    for (const auto& row : rows)
      for (int k = 0; k < kColumnCount; ++k)
        longest[static_cast<std::size_t>(k)] =
            std::max(longest[static_cast<std::size_t>(k)], row.columns[static_cast<std::size_t>(k)].size());
    return true;
  });
  if (!any) return;
  for (int k = 0; k < kColumnCount; ++k) {
    std::size_t n = std::max(longest[static_cast<std::size_t>(k)], list.Title(k).size());
    if (n < 9) n = 9;
    const int width = k == 0 ? static_cast<int>(6 * (n + 6) + 12) : static_cast<int>(6 * n + 12);
    list.SetColumnWidth(k, width);
  }
}

}  // namespace corvanel
