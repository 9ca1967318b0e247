/*
 * Builds the delete rename page: settings filled from the page's controls, a check that refuses an
 * empty target text, and a per-entry step that cuts a name at a found text or a typed position.
 * ComputeDelete picks which part of the entry to change and hands that string to DeleteAround.
 * DeleteAround finds the cut point, keeps one side and puts the replacement where the cut side
 * was. DeletePanelDef ties these together: makeSettings fills DeleteSettings from the binding
 * table, and the start routine pairs ValidateDelete with a per-entry call to ComputeDelete.
 */
#include "engine/delete_panel.h"

#include "engine/gbk_text.h"
#include "platform/text_codec.h"

#include <cstdint>

namespace corvanel {

using platform::Gbk;

namespace {

// The first or last `count` bytes; a count of 0 or below keeps nothing, one above the
// length keeps everything.
std::string firstBytes(std::string_view text, std::int64_t count) {
  if (count <= 0) return {};
  return std::string(text.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(text.size())))));
}

std::string lastBytes(std::string_view text, std::int64_t count) {
  if (count <= 0) return {};
  const auto size = static_cast<std::int64_t>(text.size());
  // A count at or above the length keeps the whole text, so the offset size - count below is
  // always positive.
  if (count >= size) return std::string(text);
  return std::string(text.substr(static_cast<std::size_t>(size - count)));
}

// Narrows a 64-bit character count to the int32 that GbkLeft and GbkRight take, saturating at the
// ends; for example 5 - INT32_MIN exceeds INT32_MAX and becomes INT32_MAX.
std::int32_t clampCount(std::int64_t n) {
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(n);
}

}  // namespace

// Only target-text mode with an empty source is refused, with a warning icon; position mode
// accepts any text, since ReadNumber turns text without a number into 0.
std::optional<Refusal> ValidateDelete(const DeleteSettings& s) {
  if (s.targetText && s.source.empty())
    return Refusal{Gbk("参数设置不正确"), Gbk("您选择了目标字符串模式，因此该字符串不允许空。"),
                   BalloonIcon::Warning};
  return std::nullopt;
}

std::string DeleteAround(const DeleteSettings& s, std::string_view subject) {
  std::string kept;
  if (s.targetText) {
    const std::string_view target = s.source;
    // GbkFind would match an empty target at byte 0, so the subject is returned unchanged instead.
    if (target.empty()) return std::string(subject);
    const bool ignoreCase = !s.caseSensitive;
    // Reverse search takes the last match and forward search the first; both match only at
    // character starts, and with caseSensitive off only ASCII letters fold.
    const std::size_t p = s.reverse ? GbkFindLast(subject, target, std::string_view::npos, ignoreCase)
                                    : GbkFind(subject, target, 0, ignoreCase);
    if (p == std::string_view::npos) return std::string(subject);
    // The left side keeps what follows the target, or the target and what follows it under
    // keepTarget: for "ab-cd" and target "-" that is "cd" or "-cd"; the right side keeps "ab" or
    // "ab-".
    if (s.leftSide)
      kept = std::string(subject.substr(s.keepTarget ? p : p + target.size()));
    else
      kept = std::string(subject.substr(0, s.keepTarget ? p + target.size() : p));
  } else {
    // Position mode deletes position d itself along with everything on the chosen side: with
    // "abcdef" and d = 3, the left side keeps "def" and the right side keeps "ab".
    const std::int64_t d = ReadNumber(s.source);
    if (s.positionInBytes) {
      const auto length = static_cast<std::int64_t>(subject.size());
      kept = s.leftSide ? lastBytes(subject, length - d) : firstBytes(subject, d - 1);
    } else {
      // The same cut counted in characters; the 64-bit difference is clamped because d can be as
      // large as INT32_MAX or as small as INT32_MIN.
      const std::int64_t count = GbkCharCount(subject);
      kept = s.leftSide ? GbkRight(subject, clampCount(count - d)) : GbkLeft(subject, clampCount(d - 1));
    }
  }
  // When nothing was cut, for example a match at byte 0 under keepTarget on the left side, the
  // replacement is not added.
  if (kept == subject) return kept;
  // The replacement stands where the deleted part was: before the kept text for the left side,
  // after it for the right side.
  return s.leftSide ? s.replacement + kept : kept + s.replacement;
}

void ComputeDelete(const DeleteSettings& s, Entry& entry) {
  // Whole-name mode cuts oldName and puts the entire result in newMain, clearing newExt. The other
  // modes cut the current newMain or newExt, so they work on what earlier steps left there. Any
  // setting with neither wholeName nor mainOnly falls through to the extension.
  if (s.wholeName) {
    entry.newMain = DeleteAround(s, entry.oldName);
    entry.newExt.clear();
  } else if (s.mainOnly) {
    entry.newMain = DeleteAround(s, entry.newMain);
  } else {
    entry.newExt = DeleteAround(s, entry.newExt);
  }
}

static const std::vector<Binding<DeleteSettings>>& deleteBindings() {
  using S = DeleteSettings;
  // Built once, on the first call; each row pairs a control description with the DeleteSettings
  // member it fills.
  static const std::vector<Binding<S>> table = {
      {{"单选框删除文件名", ControlKind::RadioButton, "删除对象", {}, "全部文件名", {}}, &S::wholeName},
      {{"单选框删除主名", ControlKind::RadioButton, "删除对象", {}, "仅主名", {}}, &S::mainOnly},
      {{"单选框删除扩展名", ControlKind::RadioButton, "删除对象", {}, "仅扩展名", {}}, &S::extOnly},
      {{"单选框删除目标字符串", ControlKind::RadioButton, "删除模式", {}, "目标字符串", {}}, &S::targetText},
      {{"单选框删除目标位置", ControlKind::RadioButton, "删除模式", {}, "目标位置", {}}, &S::targetPosition},
      {{"编辑框删除源", ControlKind::EditBox, {}, {}, "删除模式", {}}, &S::source},
      {{"选择框逆向寻找", ControlKind::CheckBox, {}, {}, "逆向寻找", {}}, &S::reverse},
      {{"单选框删除左边字符串", ControlKind::RadioButton, "删除方向", {}, "左边字符串", {}}, &S::leftSide},
      {{"单选框删除右边字符串", ControlKind::RadioButton, "删除方向", {}, "右边字符串", {}}, &S::rightSide},
      {{"选择框保留目标字符串", ControlKind::CheckBox, {}, {}, "保留目标字符串", {}}, &S::keepTarget},
      {{"编辑框代替文本", ControlKind::EditBox, {}, {}, "删除部分代替为", {}}, &S::replacement},
      {{"选择框目标字符串区分大小写", ControlKind::CheckBox, {}, {}, "目标字符串区分大小写", {}}, &S::caseSensitive},
      {{"选择框目标位置按字节", ControlKind::CheckBox, {}, {}, "目标位置按字节(默认按字符)", {}}, &S::positionInBytes},
  };
  return table;
}

PanelDef DeletePanelDef() {
  PanelDef def;
  def.page = kPageDelete;
  def.title = "删除";
  def.makeSettings = [] { return MakeSettings(deleteBindings()); };
  // The per-entry step always answers Step::Apply, and its Action argument is unused.
  def.start = SimpleRoutine<DeleteSettings>(
      ValidateDelete, [](const DeleteSettings& s, Entry& entry, Action&) {
        ComputeDelete(s, entry);
        return Step::Apply;
      });
  return def;
}

DeleteSourceInput DeleteSourceInputFor(const DeleteSettings& s) {
  // Only targetPosition is read: position mode asks for integer, centred input, and any other
  // setting gives free, left-aligned text.
  return s.targetPosition ? DeleteSourceInput{true, true} : DeleteSourceInput{false, false};
}

Refusal DeleteHelp() {
  return Refusal{Gbk("删除更名"),
                 Gbk("本功能板块提供对全局和局部的字符串删除更名功能。\r\n本功能允许您删除在某字符串的左边或右边的所有字符。"),
                 BalloonIcon::Information};
}

}  // namespace corvanel
