/*
 * Runs the 增强 page, which changes either the attributes or the three times of each file. kTimeRows
 * holds member pointers for the created, accessed and modified rows. Through them, TimeRow,
 * ReadClockIntoRow, the binding table and ProcessEnhancedRow handle the three rows with one loop.
 * EnhancedPanelDef builds the page from the bindings and has ValidateEnhanced refuse a run when
 * nothing is ticked. Its routine computes the attribute word once, then calls ProcessEnhancedRow
 * for each entry.
 */
#include "media/enhanced_panel.h"

#include "engine/gbk_text.h"
#include "engine/names.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

#include <array>

namespace corvanel {

using platform::FileTimeValue;
using platform::Gbk;

namespace {

// Member pointers for one time row; kTimeRows lists the rows in the same order as kRowWords.
struct TimeRowMembers {
  bool EnhancedSettings::*change;
  bool EnhancedSettings::*keepDate;
  FileTimeValue EnhancedSettings::*date;
  std::string EnhancedSettings::*hour;
  std::string EnhancedSettings::*minute;
  std::string EnhancedSettings::*second;
  std::string EnhancedSettings::*milliseconds;
};

using S = EnhancedSettings;
const std::array<TimeRowMembers, 3> kTimeRows = {{
    {&S::createdChange, &S::createdKeepDate, &S::createdDate, &S::createdHour, &S::createdMinute,
     &S::createdSecond, &S::createdMilliseconds},
    {&S::accessedChange, &S::accessedKeepDate, &S::accessedDate, &S::accessedHour, &S::accessedMinute,
     &S::accessedSecond, &S::accessedMilliseconds},
    {&S::modifiedChange, &S::modifiedKeepDate, &S::modifiedDate, &S::modifiedHour, &S::modifiedMinute,
     &S::modifiedSecond, &S::modifiedMilliseconds},
}};

// Control names of the three rows use these words.
const std::array<const char*, 3> kRowWords = {"创建时间", "访问时间", "修改时间"};

bool anyTimeTicked(const EnhancedSettings& s) { return s.createdChange || s.accessedChange || s.modifiedChange; }

void setPart(std::int32_t& part, const std::string& text) {
  // An empty box keeps that part of the time as it was; other text goes through ReadNumber.
  if (!text.empty()) part = ReadNumber(text);
}

}  // namespace

FileTimeValue EnhancedSettings::TodayDate() {
  const FileTimeValue now = platform::LocalTimeNow();
  // Only the date fields and the weekday are copied; the other fields keep their defaults.
  FileTimeValue date;
  date.year = now.year;
  date.month = now.month;
  date.day = now.day;
  date.dayOfWeek = now.dayOfWeek;
  return date;
}

TimeRowSettings TimeRow(const EnhancedSettings& s, int timeRow) {
  // timeRow 0, 1 or 2 selects the created, accessed or modified row.
  const TimeRowMembers& m = kTimeRows[static_cast<std::size_t>(timeRow)];
  return {s.*m.change, s.*m.keepDate, s.*m.date, s.*m.hour, s.*m.minute, s.*m.second, s.*m.milliseconds};
}

std::optional<Refusal> ValidateEnhanced(const EnhancedSettings& s) {
  // Refused when neither the attribute change nor any of the three time changes is ticked.
  if (!s.changeAttributes && !anyTimeTicked(s))
    return Refusal{Gbk("参数设置不正确"),
                   Gbk("您选定了【增强】作为焦点更名板块，但是其参数设置不正确。\r\n"
                       "错误信息：修改文件属性和修改文件时间二者必选其一"),
                   BalloonIcon::Warning};
  return std::nullopt;
}

std::uint32_t AttributeValue(const EnhancedSettings& s) {
  // Zero when attributes are not being changed, which ProcessEnhancedRow reads as no attribute
  // change.
  if (!s.changeAttributes) return 0;
  std::uint32_t value = 0;
  if (s.archive) value += platform::kAttrArchive;
  if (s.directory) value += platform::kAttrDirectory;
  if (s.system) value += platform::kAttrSystem;
  if (s.hidden) value += platform::kAttrHidden;
  if (s.readOnly) value += platform::kAttrReadOnly;
  return value;
}

void ComposeFileTime(FileTimeValue& value, const TimeRowSettings& row) {
  // An unticked row leaves the time unchanged.
  if (!row.change) return;
  if (!row.keepDate) {
    value.year = row.date.year;
    value.month = row.date.month;
    value.day = row.date.day;
    // The weekday shown in the list follows the new date.
    FileTimeValue check = value;
    // The weekday is recomputed only when the new date is valid at midnight, so the hour boxes
    // play no part; an invalid date keeps the old weekday.
    check.hour = check.minute = check.second = check.milliseconds = 0;
    if (platform::IsValidFileTime(check))
      value.dayOfWeek = platform::WeekdayFromDays(platform::DaysFromCivil(
          value.year, static_cast<unsigned>(value.month), static_cast<unsigned>(value.day)));
  }
  // Time parts apply whether or not the date was kept; empty boxes keep their part.
  setPart(value.hour, row.hour);
  setPart(value.minute, row.minute);
  setPart(value.second, row.second);
  setPart(value.milliseconds, row.milliseconds);
}

Step ProcessEnhancedRow(const EnhancedSettings& s, std::uint32_t attributeValue, Entry& entry,
                        Action& action) {
  const std::string path = entry.Path();
  // Times are read and composed only when attributes are not being changed, so an attribute run
  // leaves the time lists untouched.
  if (!s.changeAttributes) {
    // Zeros when the file cannot be opened.
    const platform::FileTimes times = platform::ReadFileTimes(path).value_or(platform::FileTimes{});
    action.oldTimes.assign(times.begin(), times.end());
    action.newTimes = action.oldTimes;
    for (int k = 0; k < 3; ++k) {
      const TimeRowSettings row = TimeRow(s, k);
      ComposeFileTime(action.newTimes[static_cast<std::size_t>(k)], row);
      // timeColumns marks which of the three times this row changes.
      action.timeColumns[static_cast<std::size_t>(k)] = row.change;
    }
  }
  // A failed read stores kAttrInvalid.
  action.oldAttributes = platform::ReadAttributes(path).value_or(platform::kAttrInvalid);
  action.newAttributes = attributeValue;
  // An attribute change with no attribute ticked leaves the file as it is.
  if (attributeValue != 0) action.kind = ChangeKind::Attributes;
  else if (!s.changeAttributes) action.kind = ChangeKind::Times;
  // When attributes are being changed with no box ticked, kind keeps the value it came in with,
  // and the row still returns Apply.
  return Step::Apply;
}

static const std::vector<Binding<EnhancedSettings>>& enhancedBindings() {
  // Built once, on the first call. Names join a control prefix with a row word, such as
  // "编辑框创建时间_小时" for the created row's hour box. The table holds six attribute bindings plus seven
  // for each time row.
  static const std::vector<Binding<S>> table = [] {
    std::vector<Binding<S>> t = {
        {{"选择框修改属性", ControlKind::CheckBox, {}, {}, "修改属性", {}}, &S::changeAttributes},
        {{"选择框属性存档", ControlKind::CheckBox, {}, {}, "32.存档", {}}, &S::archive},
        {{"选择框属性目录", ControlKind::CheckBox, {}, {}, "16.目录", {}}, &S::directory},
        {{"选择框属性系统", ControlKind::CheckBox, {}, {}, "4.系统", {}}, &S::system},
        {{"选择框属性隐藏", ControlKind::CheckBox, {}, {}, "2.隐藏", {}}, &S::hidden},
        {{"选择框属性只读", ControlKind::CheckBox, {}, {}, "1.只读", {}}, &S::readOnly},
    };
    for (std::size_t k = 0; k < 3; ++k) {
      const std::string word = kRowWords[k];
      const TimeRowMembers& m = kTimeRows[k];
      t.push_back({{"选择框修改" + word, ControlKind::CheckBox, {}, {}, "修改" + word, {}}, m.change});
      t.push_back({{"选择框" + word + "_不改日期", ControlKind::CheckBox, {}, {}, "不修改日期(时间部分为空的不修改)", {}},
                   m.keepDate});
      t.push_back({{"日期框" + word + "_日期", ControlKind::DateBox, {}, {}, "修改" + word, {}}, m.date});
      t.push_back({{"编辑框" + word + "_小时", ControlKind::EditBox, {}, {}, "时", {}}, m.hour});
      t.push_back({{"编辑框" + word + "_分钟", ControlKind::EditBox, {}, {}, "分", {}}, m.minute});
      t.push_back({{"编辑框" + word + "_秒", ControlKind::EditBox, {}, {}, "秒", {}}, m.second});
      t.push_back({{"编辑框" + word + "_毫秒", ControlKind::EditBox, {}, {}, "毫", {}}, m.milliseconds});
    }
    return t;
  }();
  return table;
}

PanelDef EnhancedPanelDef() {
  PanelDef def;
  def.page = kPageEnhanced;
  def.title = "增强";
  def.makeSettings = [] { return MakeSettings(enhancedBindings()); };
  class Routine final : public PanelRoutine {
   public:
    // settings_ is declared before value_, so it is initialized first and AttributeValue reads the
    // moved-in copy; swapping the member order would make it read an unset object.
    explicit Routine(EnhancedSettings settings) : settings_(std::move(settings)), value_(AttributeValue(settings_)) {}
    Step Compute(Entry& entry, Action& action) override { return ProcessEnhancedRow(settings_, value_, entry, action); }

   private:
    EnhancedSettings settings_;
    std::uint32_t value_;  // the attribute word every row gets
  };
  // ValidateEnhanced is passed along with the factory that copies the settings into a Routine.
  def.start = ValidatedRoutine<EnhancedSettings>(ValidateEnhanced, [](const EnhancedSettings& s) -> std::unique_ptr<PanelRoutine> {
    return std::make_unique<Routine>(s);
  });
  return def;
}

void TickChangeAttributes(EnhancedSettings& s) {
  s.changeAttributes = true;
  // Ticking the attribute change clears all three time changes.
  s.createdChange = s.accessedChange = s.modifiedChange = false;
}

void TickChangeTime(EnhancedSettings& s, int timeRow) {
  s.*kTimeRows[static_cast<std::size_t>(timeRow)].change = true;
  // Ticking one time row turns the attribute change off but leaves the other time rows as they
  // are.
  s.changeAttributes = false;
}

void ReadClockIntoRow(EnhancedSettings& s, int timeRow, const FileTimeValue& localNow) {
  const TimeRowMembers& m = kTimeRows[static_cast<std::size_t>(timeRow)];
  FileTimeValue date;
  date.year = localNow.year;
  date.month = localNow.month;
  date.day = localNow.day;
  date.dayOfWeek = localNow.dayOfWeek;
  // Sets the date, then hour, minute and second from the clock; the millisecond box keeps its
  // text.
  s.*m.date = date;
  s.*m.hour = std::to_string(localNow.hour);
  s.*m.minute = std::to_string(localNow.minute);
  s.*m.second = std::to_string(localNow.second);
}

Refusal EnhancedAttributesHelp() {
  return {Gbk("其他更名"), Gbk("本功能板块提供多种额外的更名功能。\r\n包括修改属性、修改日期......"),
          BalloonIcon::Information};
}

Refusal EnhancedTimesHelp() {
  return {Gbk("修改文件时间"),
          Gbk("本板块允许您批量修改文件的创建时间、访问时间和修改时间，这三种文件时间可以同时修改，也可以只修改某一项或几项的组合，同一项文件时间里又可以选择修改或保留时间的某部分（如只修改日期，不修改时分秒毫秒，或者只修改小时不修改其他时间部分，等等）。"),
          BalloonIcon::Information};
}

}  // namespace corvanel
