// The 增强 page: sets the attributes of each ticked entry, or changes any of its three
// file times (creation, last access, last modification). Names stay as they are.
#pragma once

#include "engine/panel.h"
#include "platform/file_time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvanel {

struct EnhancedSettings {
  bool changeAttributes = false;  // 选择框修改属性
  bool archive = false;           // 选择框属性存档 (32)
  bool directory = false;         // 选择框属性目录 (16)
  bool system = false;            // 选择框属性系统 (4)
  bool hidden = false;            // 选择框属性隐藏 (2)
  bool readOnly = false;          // 选择框属性只读 (1)

  // One row per file time: creation, access, modification (选择框修改创建时间,
  // 选择框创建时间_不改日期, 日期框创建时间_日期, 编辑框创建时间_小时/_分钟/_秒/_毫秒, ...).
  bool createdChange = false;
  bool createdKeepDate = false;
  platform::FileTimeValue createdDate = TodayDate();
  std::string createdHour, createdMinute, createdSecond, createdMilliseconds;
  bool accessedChange = false;
  bool accessedKeepDate = false;
  platform::FileTimeValue accessedDate = TodayDate();
  std::string accessedHour, accessedMinute, accessedSecond, accessedMilliseconds;
  bool modifiedChange = false;
  bool modifiedKeepDate = false;
  platform::FileTimeValue modifiedDate = TodayDate();
  std::string modifiedHour, modifiedMinute, modifiedSecond, modifiedMilliseconds;

  // A date box starts on today's local date.
  static platform::FileTimeValue TodayDate();
};

// The controls of one time row (0 creation, 1 access, 2 modification).
struct TimeRowSettings {
  bool change = false;
  bool keepDate = false;
  platform::FileTimeValue date;
  std::string hour, minute, second, milliseconds;
};
TimeRowSettings TimeRow(const EnhancedSettings& s, int timeRow);

std::optional<Refusal> ValidateEnhanced(const EnhancedSettings& s);
// The sum of the ticked attribute boxes when 选择框修改属性 is ticked, else 0.
std::uint32_t AttributeValue(const EnhancedSettings& s);
// Changes `value` from the controls of one time row: the date unless it is kept, and each
// time part whose edit box is not empty.
void ComposeFileTime(platform::FileTimeValue& value, const TimeRowSettings& row);

// One row of a run: prepares the attribute change or the time change of the entry.
Step ProcessEnhancedRow(const EnhancedSettings& s, std::uint32_t attributeValue, Entry& entry,
                        Action& action);

PanelDef EnhancedPanelDef();

// The window's handlers. Ticking 选择框修改属性 unticks the three change boxes, ticking a
// change box unticks 选择框修改属性.
void TickChangeAttributes(EnhancedSettings& s);
void TickChangeTime(EnhancedSettings& s, int timeRow);
// The link 读电脑时间 of a row: today's date, and the hour, minute and second of `localNow`.
void ReadClockIntoRow(EnhancedSettings& s, int timeRow, const platform::FileTimeValue& localNow);

// Help balloons of the links 文件属性 and 文件时间 (GBK).
Refusal EnhancedAttributesHelp();
Refusal EnhancedTimesHelp();

}  // namespace corvanel
