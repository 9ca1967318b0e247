/*
 * Turns the text form of a control value into a ControlValue of the type its control kind needs,
 * refusing text the control cannot take with a UTF-8 reason. ParseControlValue picks the parser by
 * kind: integers, dates and list checks have helpers here, and edit-box text is converted to GBK
 * before it is stored. ControlKindWord and PanelSettings::Find serve listing and lookup by name.
 */
#include "engine/controls.h"

#include "platform/text_codec.h"

#include <charconv>
#include <cstdio>

namespace corvanel {
namespace {

bool parseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be a number: "12a" leaves end short of the text and fails, as does a value
  // outside int.
  return ec == std::errc{} && end == text.data() + text.size();
}

bool parseDate(std::string_view text, platform::FileTimeValue& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The whole text must be the date: "2023-01-01xyz" is refused, not read as 2023-01-01.
  int dateEnd = -1, timeEnd = -1;
  const std::string copy(text);
  // Each %n stores the count of characters read so far only if scanning reached it, so dateEnd is
  // set after the date and timeEnd after the time.
  std::sscanf(copy.c_str(), "%d-%d-%d%nT%d:%d:%d%n", &y, &mo, &d, &dateEnd, &h, &mi, &s, &timeEnd);
  const auto length = static_cast<int>(copy.size());
  // "2023-01-05" makes dateEnd 10, the length, and is taken with the time 00:00:00;
  // "2023-01-05T08:30:00" is matched by timeEnd 19.
  if (timeEnd != length && dateEnd != length) return false;
  platform::FileTimeValue t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  t.milliseconds = 0;
  if (y < 100 || y > 9999) return false;
  platform::FileTimeValue check = t;
  // The Gregorian leap-year pattern repeats every 400 years, so 1900 checks as 2300: neither is a
  // leap year, and 29 February is refused for both.
  check.year = 2000 + (y % 400);  // validity of day and time fields, year range checked above
  if (!platform::IsValidFileTime(check)) return false;
  // The weekday is computed from the real year, not from the one used for checking.
  t.dayOfWeek = platform::WeekdayFromDays(
      platform::DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)));
  out = t;
  return true;
}

// "1,3": items 1 and 3 (counted from 1) checked, the rest unchecked.
bool parseChecks(const ControlInfo& control, std::string_view text, ControlValue& value, std::string& error) {
  // Empty text leaves every item unchecked, and an item named twice ("1,1") is simply checked
  // once.
  std::vector<bool> checks(control.items.size(), false);
  std::string_view rest = text;
  while (!rest.empty()) {
    auto comma = rest.find(',');
    auto piece = rest.substr(0, comma);
    int k = 0;
    if (!parseInt(piece, k) || k < 1 || k > static_cast<int>(checks.size())) {
      error = "控件 " + control.name + " 没有第 " + std::string(piece) + " 项";
      return false;
    }
    checks[static_cast<std::size_t>(k - 1)] = true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  value = checks;
  return true;
}

}  // namespace

const char* ControlKindWord(ControlKind kind) {
  switch (kind) {
    case ControlKind::CheckBox: return "选择框";
    case ControlKind::RadioButton: return "单选框";
    case ControlKind::ComboBox: return "组合框";
    case ControlKind::DateBox: return "日期框";
    case ControlKind::EditBox: return "编辑框";
    case ControlKind::CheckList: return "列表框";
    case ControlKind::WriteList: return "可写列表框";
  }
  // Reached only for a value outside the enum.
  return "";
}

const ControlInfo* PanelSettings::Find(std::string_view name) const {
  // The first control of that name; Controls lists each name once even when it is bound twice.
  for (const auto& c : Controls())
    if (c.name == name) return &c;
  return nullptr;
}

bool ParseControlValue(const PanelSettings& settings, const ControlInfo& control,
                       std::string_view text, int item, ControlValue& value, std::string& error) {
  // Only write lists have items that can be addressed one at a time.
  if (item != 0 && control.kind != ControlKind::WriteList) {
    error = "控件 " + control.name + " 不是可写列表";
    return false;
  }
  switch (control.kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      if (text == "1" || text == "真") value = true;
      else if (text == "0" || text == "假") value = false;
      else {
        error = "控件 " + control.name + " 只接受 1 或 0";
        return false;
      }
      return true;
    case ControlKind::ComboBox: {
      int index = -1;
      // An index is tried before an item's text, so "2" picks the third item even if some item
      // reads "2".
      if (parseInt(text, index) && index >= 0 && index < static_cast<int>(control.items.size())) {
        value = index;
        return true;
      }
      for (std::size_t i = 0; i < control.items.size(); ++i)
        if (control.items[i] == text) {
          value = static_cast<int>(i);
          return true;
        }
      error = "控件 " + control.name + " 没有此项: " + std::string(text);
      return false;
    }
    case ControlKind::DateBox: {
      platform::FileTimeValue t;
      if (!parseDate(text, t)) {
        error = "控件 " + control.name + " 需要日期 YYYY-MM-DD 或 YYYY-MM-DDTHH:MM:SS";
        return false;
      }
      value = t;
      return true;
    }
    case ControlKind::EditBox: {
      // The range is checked only for non-empty text, so a number box may be left empty.
      if (control.number && !text.empty()) {
        long long n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec != std::errc{} || end != text.data() + text.size() || n < control.number->minimum ||
            n > control.number->maximum) {
          error = "控件 " + control.name + " 需要 " + std::to_string(control.number->minimum) + " 到 " +
                  std::to_string(control.number->maximum) + " 之间的整数";
          return false;
        }
      }
      auto gbk = platform::Utf8ToGbk(text);
      if (!gbk) {
        error = "控件 " + control.name + " 的文本无法转换为 GBK";
        return false;
      }
      value = *gbk;
      return true;
    }
    case ControlKind::CheckList:
      return parseChecks(control, text, value, error);
    case ControlKind::WriteList: {
      // NAME=1,3 checks items of a write list; NAME[k]=VALUE gives item k its value.
      if (item == 0) return parseChecks(control, text, value, error);
      ControlValue current;
      if (!settings.Get(control.name, current) ||
          !std::holds_alternative<std::vector<std::string>>(current)) {
        error = "控件 " + control.name + " 无法设置";
        return false;
      }
      // The current list is copied and one item replaced, so the value handed back holds every
      // item and setting it keeps the others as they were.
      auto list = std::get<std::vector<std::string>>(current);
      if (item < 1 || item > static_cast<int>(list.size())) {
        error = "控件 " + control.name + " 需要写成 " + control.name + "[k]=值，k 从 1 到 " +
                std::to_string(list.size());
        return false;
      }
      auto gbk = platform::Utf8ToGbk(text);
      if (!gbk) {
        error = "控件 " + control.name + " 的文本无法转换为 GBK";
        return false;
      }
      list[static_cast<std::size_t>(item - 1)] = *gbk;
      value = list;
      return true;
    }
  }
  // Reached only for a kind outside the enum.
  return false;
}

}  // namespace corvanel
