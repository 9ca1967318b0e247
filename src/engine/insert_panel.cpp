/*
 * Builds the insert rename page, which places a text at a character position of the chosen part of
 * the name, counted from the left or from the right. ComputeInsert picks the whole name, the main
 * name or the extension, and InsertAt computes the new string. The page's validation never
 * refuses.
 */
#include "engine/insert_panel.h"

#include "engine/gbk_text.h"
#include "platform/text_codec.h"

#include <cstdint>

namespace corvanel {

using platform::Gbk;

std::string InsertAt(const InsertSettings& s, std::string_view subject) {
  const std::int32_t n = GbkCharCount(subject);
  const std::int32_t t = ReadNumber(s.position);
  // With skipOutOfRange, any position outside 1..n leaves the subject unchanged. That includes n +
  // 1, which the clamp below would accept, and every position on an empty subject.
  if (s.skipOutOfRange && (t < 1 || t > n)) return std::string(subject);
  // Clamps to 1..n+1: a position of 0 or below inserts before the first character, and one beyond
  // n inserts after the last.
  const std::int32_t v = t < 1 ? 1 : (t > n ? n + 1 : t);
  // From the left, the text goes before character v: "abcd" with position 2 gives "a", the text,
  // then "bcd".
  if (s.direction == 0) return GbkLeft(subject, v - 1) + s.text + GbkRight(subject, n - v + 1);
  // From the right, the text goes just after character v counted from the right end: "abcd" with
  // position 2 gives "abc", the text, then "d". A clamped n + 1 puts the text at the very front.
  return GbkLeft(subject, n - v + 1) + s.text + GbkRight(subject, v - 1);
}

void ComputeInsert(const InsertSettings& s, Entry& entry) {
  // Whole-name mode works from oldName and clears newExt; the other modes change the current
  // newMain or newExt.
  if (s.wholeName) {
    entry.newMain = InsertAt(s, entry.oldName);
    entry.newExt.clear();
  } else if (s.mainOnly) {
    entry.newMain = InsertAt(s, entry.newMain);
  } else {
    entry.newExt = InsertAt(s, entry.newExt);
  }
}

static const std::vector<Binding<InsertSettings>>& insertBindings() {
  using S = InsertSettings;
  static const std::vector<Binding<S>> table = {
      {{"单选框插入文件名", ControlKind::RadioButton, "插入对象", {}, "全部文件名", {}}, &S::wholeName},
      {{"单选框插入主名", ControlKind::RadioButton, "插入对象", {}, "仅主名", {}}, &S::mainOnly},
      {{"单选框插入扩展名", ControlKind::RadioButton, "插入对象", {}, "仅扩展名", {}}, &S::extOnly},
      {{"组合框全部插入方向", ControlKind::ComboBox, {}, {"从左边算起", "从右边算起"}, "插入更名", {}}, &S::direction},
      {{"编辑框全部插入位置", ControlKind::EditBox, {}, {}, "在第", kInt32Range}, &S::position},
      {{"编辑框全部插入字符", ControlKind::EditBox, {}, {}, "个字符处插入", {}}, &S::text},
      {{"选择框全部越位不插", ControlKind::CheckBox, {}, {}, "越位则不插入", {}}, &S::skipOutOfRange},
  };
  return table;
}

PanelDef InsertPanelDef() {
  PanelDef def;
  def.page = kPageInsert;
  def.title = "插入";
  def.makeSettings = [] { return MakeSettings(insertBindings()); };
  def.start = SimpleRoutine<InsertSettings>(
      [](const InsertSettings&) -> std::optional<Refusal> { return std::nullopt; },
      [](const InsertSettings& s, Entry& entry, Action&) {
        ComputeInsert(s, entry);
        return Step::Apply;
      });
  return def;
}

Refusal InsertHelp() {
  return Refusal{Gbk("插入更名"),
                 Gbk("本功能板块提供全局和局部的字符串插入更名功能。\r\n本功能允许您在全局和局部的任意位置插入任意字符，还可控制插入方向和越位处理。\r\n插入方向分左边和右边，可顺序和逆序插入字符。\r\n越位处理可以很好地控制对于越位情况是否插入字符。"),
                 BalloonIcon::Information};
}

}  // namespace corvanel
