/*
 * Builds the texts of the file list's columns and adds rows to the list. AppendFileRow splits the
 * path with SplitRowPath and turns attributes, size and times into a FileFacts. It passes them to
 * AppendFileFacts, which picks an icon through the per-load IconCache and a type text before
 * calling the list's AppendFile. The size, attribute and time texts each have an Append function
 * that writes the text, a wrapper that returns it, and a Length function that counts the same
 * bytes without building them, so a change to one must match the others. DurationText and
 * TimedSummary format elapsed times for messages.
 */
#include "filelist/row_text.h"

#include "engine/gbk_text.h"
#include "engine/names.h"
#include "platform/file_types.h"
#include "platform/text_codec.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <utility>

namespace corvanel {

using platform::Gbk;

namespace {

// The to_chars error can be ignored because 24 bytes hold any int64 in decimal, sign included.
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
  // For example "C:/a/b.txt" gives folder "C:/a/" and name "b.txt".
  if (path.empty() || (path.front() != '/' && !driveRoot)) return false;
  const auto slash = FindLastSeparator(path);
  // With a trailing separator only the folder is written; `name` keeps whatever the caller passed
  // in.
  if (slash + 1 == path.size()) {
    directory.assign(path);
    return true;
  }
  directory.assign(path.substr(0, slash + 1));
  name.assign(path.substr(slash + 1));
  return true;
}

namespace {

// Counts the characters appendInt would write, for the Length functions.
std::size_t intLength(std::int64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return static_cast<std::size_t>(end - buffer);
}

// The number and unit of a size text.
const char* sizeUnit(std::int64_t bytes, std::int64_t& value) {
  // Each step divides by 1024 and truncates, so 5,000,000 bytes becomes 4882 KB and then 4 MB.
  value = bytes;
  if (bytes < 1024) return " B";
  value = bytes / 1024;
  if (value < 1024) return " KB";
  value /= 1024;
  if (value < 1024) return " MB";
  value /= 1024;
  if (value < 1024) return "GB";
  value /= 1024;
  return " TB";
}

}  // namespace

void AppendSizeText(std::string& out, std::int64_t bytes) {
  std::int64_t v = 0;
  const char* unit = sizeUnit(bytes, v);
  appendInt(out, v);
  out += unit;
}

std::size_t SizeTextLength(std::int64_t bytes) {
  std::int64_t v = 0;
  const char* unit = sizeUnit(bytes, v);
  // Uses the same unit choice as AppendSizeText, so the count matches its output byte for byte.
  return intLength(v) + std::char_traits<char>::length(unit);
}

std::string SizeText(std::int64_t bytes) {
  std::string out;
  AppendSizeText(out, bytes);
  return out;
}

std::string TypeText(std::string_view extension) {
  static const std::string kNoFormat = Gbk("无格式文件");
  static const std::string kFile = Gbk(" 文件");
  if (extension.empty()) return kNoFormat;
  // Rows of one load mostly repeat their extension: the last answer is kept per thread.
  thread_local std::string lastExtension;
  thread_local std::string lastText;
  // An empty lastText means this thread has no answer yet, so the first call never matches the
  // empty lastExtension.
  if (!lastText.empty() && extension == lastExtension) return lastText;
  std::string description = platform::FileTypeDescription(extension);
  lastExtension.assign(extension);
  // A description from the platform wins; otherwise the extension is uppercased and suffixed, so
  // "txt" becomes "TXT 文件".
  if (!description.empty()) return lastText = description;
  std::string out;
  for (std::size_t i = 0; i < extension.size();) {
    const std::size_t len = GbkCharLength(extension, i);
    // Single-byte characters are uppercased; multi-byte GBK characters are copied unchanged.
    if (len == 1) out += AsciiUpper(extension[i]);
    else out.append(extension.substr(i, len));
    i += len;
  }
  return lastText = out + kFile;
}

namespace {

// Paired by position with kNames below: read-only 1, hidden 2, system 4, directory 16, archive 32.
constexpr std::uint32_t kAttributeBits[] = {1, 2, 4, 16, 32};

}  // namespace

void AppendAttributeText(std::string& out, std::uint32_t attributes) {
  static const std::string kNames[] = {Gbk("只读"), Gbk("隐藏"), Gbk("系统"), Gbk("目录"), Gbk("存档")};
  bool first = true;
  for (std::size_t i = 0; i < std::size(kAttributeBits); ++i) {
    if (!(attributes & kAttributeBits[i])) continue;
    // Names are joined with commas in kAttributeBits order, so 1|16 gives "只读,目录".
    if (!first) out += ',';
    out += kNames[i];
    first = false;
  }
}

std::size_t AttributeTextLength(std::uint32_t attributes) {
  std::size_t n = 0;
  for (const std::uint32_t bit : kAttributeBits)
    if (attributes & bit) ++n;
  // Three attributes give 3*4 bytes plus 2 commas = 14.
  return n == 0 ? 0 : 4 * n + (n - 1);  // each name is two GBK characters
}

std::string AttributeText(std::uint32_t attributes) {
  std::string out;
  AppendAttributeText(out, attributes);
  return out;
}

namespace {

// The words of a time text, in GBK or in UTF-8.
struct TimeWords {
  std::string week;
  std::string days[7];
  std::string units[7];
};

// encode converts each source literal once, so the GBK and UTF-8 tables are built only once, in
// the statics of AppendTimeText.
TimeWords timeWords(std::string (*encode)(std::string_view)) {
  static const char* const kDays[7] = {"日", "一", "二", "三", "四", "五", "六"};
  static const char* const kUnits[7] = {"年", "月", "日", "时", "分", "秒", "毫秒"};
  TimeWords w;
  w.week = encode("星期");
  for (int i = 0; i < 7; ++i) {
    w.days[i] = encode(kDays[i]);
    w.units[i] = encode(kUnits[i]);
  }
  return w;
}

// The identity encoder, used for the UTF-8 table.
std::string asUtf8(std::string_view utf8) { return std::string(utf8); }

}  // namespace

void AppendTimeText(std::string& out, const FileTimeValue& t, std::string_view separator, bool utf8) {
  static const TimeWords kGbk = timeWords(&Gbk);
  static const TimeWords kUtf8 = timeWords(&asUtf8);
  const TimeWords& w = utf8 ? kUtf8 : kGbk;
  // The text is put together in a local buffer and appended once: a list prints three per
  // row. A separator too long for the buffer takes the slow way.
  char buffer[160];
  // Separators longer than 32 bytes take this appending path, which writes the same text piece by
  // piece.
  if (separator.size() > 32) {
    out += w.week;
    // A weekday outside 0..6 is written as its number instead of a name.
    if (t.dayOfWeek >= 0 && t.dayOfWeek <= 6) out += w.days[t.dayOfWeek];
    else appendInt(out, t.dayOfWeek);
    out += separator;
    const std::int32_t values[7] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds};
    for (int i = 0; i < 7; ++i) {
      appendInt(out, values[i]);
      out += w.units[i];
    }
    return;
  }
  char* at = buffer;
  const auto put = [&at](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  // Twelve bytes hold any int32 in decimal, sign included.
  const auto putInt = [&at](std::int32_t value) { at = std::to_chars(at, at + 12, value).ptr; };
  put(w.week);
  if (t.dayOfWeek >= 0 && t.dayOfWeek <= 6) put(w.days[t.dayOfWeek]);
  else putInt(t.dayOfWeek);
  put(separator);
  const std::int32_t values[7] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds};
  for (int i = 0; i < 7; ++i) {
    putInt(values[i]);
    put(w.units[i]);
  }
  out.append(buffer, at);
}

std::size_t TimeTextLength(const FileTimeValue& t, std::size_t separatorLength) {
  // "星期" and the day (two GBK characters), the separator, then seven numbers with their
  // units: six of one GBK character, "毫秒" of two.
  std::size_t n = 4 + (t.dayOfWeek >= 0 && t.dayOfWeek <= 6 ? 2 : intLength(t.dayOfWeek)) + separatorLength;
  const std::int32_t values[7] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds};
  for (const std::int32_t v : values) n += intLength(v) + 2;
  // Each number above was counted with a two-byte unit; the extra 2 makes "毫秒" four bytes.
  return n + 2;
}

std::string TimeText(const FileTimeValue& t, std::string_view separator) {
  std::string out;
  out.reserve(48);
  AppendTimeText(out, t, separator);
  return out;
}

FileTimeValue FileTimeFromMilliseconds(std::int64_t ms) {
  // The no-time marker maps to the default value rather than to a date.
  if (ms == kNoFileTime) return FileTimeValue{};
  std::int64_t seconds = ms / 1000;
  std::int64_t rest = ms % 1000;
  // % keeps the sign of ms, so negative values borrow one second: -1500 first gives -1 s and -500
  // ms, corrected to -2 s and 500 ms.
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  return platform::FromUnix(seconds, static_cast<std::uint32_t>(rest) * 1000000u);
}

std::int64_t FileTimeToMilliseconds(std::int64_t seconds, std::uint32_t nanoseconds) {
  // Nanoseconds below a whole millisecond are dropped.
  return seconds * 1000 + static_cast<std::int64_t>(nanoseconds / 1000000u);
}

std::string TimedSummary(std::string_view head, int count, std::string_view total, double elapsed,
                         std::string_view average, int rows) {
  std::string text(head);
  text += std::to_string(count);
  text += total;
  text += DurationText(elapsed);
  text += average;
  // With no rows the per-row time is 0 instead of a division by zero.
  text += DurationText(rows > 0 ? elapsed / rows : 0.0);
  return text;
}

std::string DurationText(double ms) {
  static const std::string kMs = Gbk(" 毫秒");
  static const std::string kS = Gbk(" 秒");
  static const std::string kM = Gbk(" 分");
  static const std::string kH = Gbk(" 时");
  if (!std::isfinite(ms)) ms = 0;
  // A value within 1e-7 of a limit counts as reaching it, so 999.99999999 ms is shown in seconds.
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
      // For example 90000 ms is 90 s, which is not below 60, so it becomes 1.5 minutes.
      if (!below(m, 60)) {
        value = m / 60;
        unit = &kH;
      }
    }
  }
  // Rounded to two decimals, then trailing zeros and a bare point are stripped: 1.50 gives "1.5 分"
  // for the example, and 2.00 gives "2".
  const double rounded = std::round(value * 100) / 100;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 2);
  (void)ec;
  std::string text(buffer, end);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // Rounding a tiny negative value can print "-0".
  if (text == "-0") text = "0";
  return text + *unit;
}

namespace {

int iconFor(FileList& list, std::string_view path, std::string_view extension, bool isFolder, IconCache& iconCache) {
  // Folders and exe, ico and lnk files are never cached and each gets an icon from its own path;
  // every other extension shares the first icon made for it.
  const bool cacheable = !isFolder && extension != "exe" && extension != "ico" && extension != "lnk";
  if (cacheable) {
    if (auto it = iconCache.find(std::string(extension)); it != iconCache.end()) return it->second;
  }
  const int icon = list.AddIcon(RowIcon{std::string(path), std::string(extension), isFolder});
  if (cacheable) iconCache.emplace(std::string(extension), icon);
  return icon;
}

}  // namespace

int AppendFileFacts(FileList& list, std::string_view folder, std::string_view name, const FileFacts& facts,
                    std::string_view extension, bool isFolder, bool hasFacts, IconCache& iconCache) {
  static const std::string kFolder = Gbk("文件夹");
  // Same rule as iconFor; checking the cache here avoids building the full path for an extension
  // already cached.
  const bool cacheable = !isFolder && extension != "exe" && extension != "ico" && extension != "lnk";
  int icon = -1;
  if (cacheable) {
    if (auto it = iconCache.find(std::string(extension)); it != iconCache.end()) icon = it->second;
  }
  if (icon < 0) {
    std::string path(folder);
    path += name;
    icon = iconFor(list, path, extension, isFolder, iconCache);
  }
  std::string type;
  // Without facts the type column stays empty along with the other fact columns.
  if (hasFacts) type = isFolder ? kFolder : TypeText(extension);
  return list.AppendFile(folder, name, facts, type, icon, hasFacts);
}

int AppendFileRow(FileList& list, std::string_view path, std::uint32_t attributes,
                  std::int64_t size, const FileTimes& times, std::string_view extension,
                  bool isFolder, IconCache& iconCache) {
  std::string directory, name;
  SplitRowPath(path, directory, name);
  FileFacts facts;
  facts.size = size;
  facts.attributes = attributes;
  // An all-zero time is stored as kNoFileTime; other times become milliseconds built from their
  // Unix seconds and their millisecond field.
  for (std::size_t k = 0; k < 3; ++k) {
    const FileTimeValue& t = times[k];
    facts.times[k] = t.isZero() ? kNoFileTime
                                : FileTimeToMilliseconds(platform::ToUnixSeconds(t),
                                                         static_cast<std::uint32_t>(t.milliseconds) * 1000000u);
  }
  return AppendFileFacts(list, directory, name, facts, extension, isFolder, true, iconCache);
}

void AutoSizeColumns(FileList& list) {
  std::array<std::size_t, kColumnCount> longest{};
  // Nothing happens unless the list is shown in columns and reports its longest texts.
  if (!list.ShownInColumns() || !list.LongestTexts(longest)) return;
  for (int k = 0; k < kColumnCount; ++k) {
    std::size_t n = std::max(longest[static_cast<std::size_t>(k)], list.Title(k).size());
    if (n < 9) n = 9;
    // Widths are 6 per byte plus 12, and the first column gets room for 6 more bytes. A 20-byte
    // longest text gives 168 in column 0 and 132 elsewhere; the minimum of 9 gives 66.
    const int width = k == 0 ? static_cast<int>(6 * (n + 6) + 12) : static_cast<int>(6 * n + 12);
    list.SetColumnWidth(k, width);
  }
}

}  // namespace corvanel
