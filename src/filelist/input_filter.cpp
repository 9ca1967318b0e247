/*
 * Decides whether a loaded file passes the input filter. PassesInputFilter applies each enabled
 * test (attributes, date, type, size) in that order and rejects on the first that fails. The
 * panel's controls are bound to FilterSettings fields through one static table, and FilterPanelDef
 * builds settings from it and then seeds them with defaults, including the current local date.
 */
#include "filelist/input_filter.h"

#include "engine/gbk_text.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace corvanel {
namespace {

// Seconds from 1970 of a date-time, or of 100-01-01 00:00:00 when the fields do not form
// a valid one; limited to 100-01-01 00:00:00 .. 9999-12-31 00:00:00.
std::int64_t filterSeconds(const platform::FileTimeValue& t) {
  // Both bounds are computed once, on the first call; any valid result outside them is clamped.
  static const std::int64_t kLow = platform::DaysFromCivil(100, 1, 1) * 86400;
  static const std::int64_t kHigh = platform::DaysFromCivil(9999, 12, 31) * 86400;
  platform::FileTimeValue check = t;
  check.milliseconds = 0;
  const bool validYear = t.year >= 100 && t.year <= 9999;
  // Moves the year into 2000..2399, which has the same 400-year leap cycle, so only month and day
  // are checked: 1900-02-29 becomes 2300-02-29, which is invalid and yields kLow.
  check.year = 2000 + (t.year % 400 + 400) % 400;  // day validity depends on the leap rule only
  if (!validYear || !platform::IsValidFileTime(check)) return kLow;
  const std::int64_t seconds =
      platform::DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
      t.hour * 3600 + t.minute * 60 + t.second;
  return std::clamp(seconds, kLow, kHigh);
}

bool attributeTest(const FilterSettings& s, std::uint32_t attributes) {
  // Sums the bit values of the checked attributes: hidden and archive give 34. In contain mode the
  // file's attribute value is compared numerically against the sum, so 3 passes against 34.
  std::int32_t sum = 0;
  if (s.attrReadOnly) sum += 1;
  if (s.attrHidden) sum += 2;
  if (s.attrSystem) sum += 4;
  if (s.attrDirectory) sum += 16;
  if (s.attrArchive) sum += 32;
  const auto a = static_cast<std::int32_t>(attributes);
  return s.attributesContain ? a <= sum : a == sum;
}

bool dateTest(const FilterSettings& s, const platform::FileTimes& times) {
  // 0 and 1 pick the first two times and any other value the third, in the combo box's order of
  // created, accessed, modified.
  const auto& chosen = s.timeKind == 0 ? times[0] : s.timeKind == 1 ? times[1] : times[2];
  const std::int64_t f = filterSeconds(chosen);
  platform::FileTimeValue box = s.date;
  const std::int64_t d = filterSeconds(box);
  // 0 means before and 2 after; anything else needs the same second, since milliseconds are
  // dropped.
  if (s.dateDirection == 0) return f < d;
  if (s.dateDirection == 2) return f > d;
  return f == d;
}

bool typeTest(const FilterSettings& s, const std::string& main, const std::string& ext) {
  // With "*" any extension passes. Otherwise ext must equal one of the '|'-separated entries byte
  // for byte: "mp3|flac" accepts "flac" but not "FLAC".
  if (s.extensions != "*") {
    bool found = false;
    std::string_view rest = s.extensions;
    for (;;) {
      const auto bar = rest.find('|');
      if (rest.substr(0, bar) == ext) {
        found = true;
        break;
      }
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    if (!found) return false;
  }
  if (s.mainText == "*") return true;
  // Only the file's text is lowered here; mainText is compared as stored.
  const std::string m = s.ignoreCase ? AsciiLowerText(main) : main;
  if (s.exactMatch) return m == s.mainText;
  return GbkFind(m, s.mainText, 0, s.ignoreCase) != std::string::npos;
}

bool sizeTest(const FilterSettings& s, std::int64_t size) {
  const double v = ReadNumberReal(s.size);
  // With no unit chosen, including TB, the factor stays at 1024^4.
  double factor = 1024.0 * 1024 * 1024 * 1024;
  if (s.unitB) factor = 1;
  else if (s.unitKB) factor = 1024;
  else if (s.unitMB) factor = 1024.0 * 1024;
  else if (s.unitGB) factor = 1024.0 * 1024 * 1024;
  // A 64-bit threshold, so that limits of 2 GiB and more work as written.
  const double product = std::trunc(v * factor);
  const std::int64_t threshold =
      product >= 9.2e18 ? INT64_MAX : product <= -9.2e18 ? INT64_MIN : static_cast<std::int64_t>(product);
  // 0 means greater than, 2 less than, and anything else equal.
  if (s.sizeDirection == 0) return size > threshold;
  if (s.sizeDirection == 2) return size < threshold;
  return size == threshold;
}

const std::vector<Binding<FilterSettings>>& filterBindings() {
  using S = FilterSettings;
  using K = ControlKind;
  // Each entry ties a control's name, kind, radio group, combo items and label to one
  // FilterSettings field; the table is built once.
  static const std::vector<Binding<S>> table = {
      {{"选择框允许过滤", K::CheckBox, {}, {}, "在输入文件时应用以下规则过滤文件(否则直接输入全部文件)", {}}, &S::enabled},
      {{"选择框按属性", K::CheckBox, {}, {}, "按属性 >>>", {}}, &S::byAttributes},
      {{"选择框按属性存档", K::CheckBox, {}, {}, "32.存档", {}}, &S::attrArchive},
      {{"选择框按属性目录", K::CheckBox, {}, {}, "16.目录", {}}, &S::attrDirectory},
      {{"选择框按属性系统", K::CheckBox, {}, {}, "4.系统", {}}, &S::attrSystem},
      {{"选择框按属性隐藏", K::CheckBox, {}, {}, "2.隐藏", {}}, &S::attrHidden},
      {{"选择框按属性只读", K::CheckBox, {}, {}, "1.只读", {}}, &S::attrReadOnly},
      {{"选择框属性包含", K::CheckBox, {}, {}, "属性包含", {}}, &S::attributesContain},
      {{"选择框按日期", K::CheckBox, {}, {}, "按日期 >>>", {}}, &S::byDate},
      {{"组合框时间类型", K::ComboBox, {}, {"创建时间", "访问时间", "修改时间"}, "按日期", {}}, &S::timeKind},
      {{"日期框", K::DateBox, {}, {}, "按日期", {}}, &S::date},
      {{"组合框日期方向", K::ComboBox, {}, {"之前", "今天", "之后"}, "按日期", {}}, &S::dateDirection},
      {{"选择框按类型", K::CheckBox, {}, {}, "按类型 >>>   后缀：", {}}, &S::byType},
      {{"编辑框后缀", K::EditBox, {}, {}, "后缀", {}}, &S::extensions},
      {{"编辑框前缀", K::EditBox, {}, {}, "前缀", {}}, &S::mainText},
      {{"选择框绝对匹配", K::CheckBox, {}, {}, "绝对匹配", {}}, &S::exactMatch},
      {{"选择框忽略大小", K::CheckBox, {}, {}, "忽略大小", {}}, &S::ignoreCase},
      {{"选择框按大小", K::CheckBox, {}, {}, "按大小 >>>", {}}, &S::bySize},
      {{"组合框尺寸方向", K::ComboBox, {}, {"大于", "等于", "小于"}, "按大小", {}}, &S::sizeDirection},
      {{"编辑框尺寸", K::EditBox, {}, {}, "按大小", {}}, &S::size},
      {{"单选框B", K::RadioButton, "单位", {}, "B", {}}, &S::unitB},
      {{"单选框KB", K::RadioButton, "单位", {}, "KB", {}}, &S::unitKB},
      {{"单选框MB", K::RadioButton, "单位", {}, "MB", {}}, &S::unitMB},
      {{"单选框GB", K::RadioButton, "单位", {}, "GB", {}}, &S::unitGB},
      {{"单选框TB", K::RadioButton, "单位", {}, "TB？", {}}, &S::unitTB},
      {{"选择框忽略首层目录", K::CheckBox, {}, {}, "忽略首层目录", {}}, &S::ignoreTopFolder},
      {{"选择框遍历子目录", K::CheckBox, {}, {}, "遍历子目录", {}}, &S::recurse},
      {{"选择框忽略目录", K::CheckBox, {}, {}, "忽略目录", {}}, &S::ignoreFolders},
      {{"选择框忽略文件", K::CheckBox, {}, {}, "忽略文件", {}}, &S::ignoreFiles},
      {{"选择框应用到目录树输入", K::CheckBox, {}, {}, "应用到目录树输入", {}}, &S::applyToTree},
  };
  return table;
}

}  // namespace

bool PassesInputFilter(const FilterSettings& s, const FilterFacts& facts) {
  if (s.byAttributes && !attributeTest(s, facts.attributes)) return false;
  if (s.byDate && !dateTest(s, facts.times)) return false;
  if (s.byType && !typeTest(s, facts.main, facts.ext)) return false;
  if (s.bySize && !sizeTest(s, facts.size)) return false;
  return true;
}

FilterSettings DefaultFilterSettings() {
  FilterSettings s;
  s.date = platform::LocalTimeNow();
  // The default date is now, with milliseconds zeroed because filterSeconds compares whole
  // seconds.
  s.date.milliseconds = 0;
  return s;
}

PanelDef FilterPanelDef() {
  PanelDef def;
  def.page = kPageFilter;
  def.title = "过滤";
  def.makeSettings = [] {
    auto settings = MakeSettings(filterBindings());
    *settings->As<FilterSettings>() = DefaultFilterSettings();
    return settings;
  };
  return def;
}

}  // namespace corvanel
