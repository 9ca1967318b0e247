/*
 * Removes from a name every GBK character whose class is checked on the 清除 page. ClassifyChar
 * finds a character's classes, removed weighs them against the settings, ClearClasses walks the
 * text and ComputeClear picks the name part. The binding table exposes the settings as controls,
 * and ClearWidthExclusion stops both width boxes being checked.
 */
#include "engine/clear_panel.h"

#include "engine/gbk_text.h"
#include "platform/text_codec.h"
#include "platform/text_services.h"

#include <vector>

namespace corvanel {

using platform::Gbk;

namespace {

bool inRange(unsigned char k, unsigned char low, unsigned char high) { return k >= low && k <= high; }

// Each step of the clearing removes one class from what the steps before left; as the
// classes are decided per character, the steps together remove a character when any
// checked step's class holds for it.
bool removed(const ClearSettings& s, const CharClasses& c) {
  // Full width removes every character of more than one byte, so the full-width digit and letter
  // tests in the other branch would add nothing here.
  if (s.fullWidth) {
    if (!c.oneByte) return true;
  } else {
    if (s.fullDigits && c.digit && !c.oneByte) return true;
    if (s.fullLetters && c.letter && !c.oneByte) return true;
    if (s.fullSymbols && c.fullSymbol) return true;
    // Likewise every one-byte character goes when halfWidth is checked, so the half-width digit,
    // letter and symbol tests are only needed without it.
    if (s.halfWidth) {
      if (c.oneByte) return true;
    } else {
      if (s.halfDigits && c.digit && c.oneByte) return true;
      if (s.halfLetters && c.letter && c.oneByte) return true;
      if (s.halfSymbols && c.halfSymbol) return true;
    }
  }
  // Case is read from the half-width form, so a two-byte 'Ａ' counts as upper case just as 'A'
  // does.
  return (s.upperLetters && c.upper) || (s.lowerLetters && c.lower);
}

}  // namespace

CharClasses ClassifyChar(std::string_view c) {
  CharClasses r;
  // An empty character has every class false and so is never removed.
  if (c.empty()) return r;
  r.oneByte = c.size() == 1;
  // One-byte characters are their own half-width form; only two-byte characters need the
  // width conversion (full-width forms of ASCII 0x21..0x7E).
  const std::string half = r.oneByte ? std::string(c) : platform::ToHalfWidth(c);
  // The tests read the first byte of the half-width form: '１' becomes '1' (0x31), so it is a digit
  // but not oneByte.
  const auto k = static_cast<unsigned char>(half[0]);
  r.digit = inRange(k, 0x30, 0x39);
  r.upper = inRange(k, 0x41, 0x5A);
  r.lower = inRange(k, 0x61, 0x7A);
  r.letter = r.upper || r.lower;
  r.symbol = inRange(k, 0x21, 0x2F) || inRange(k, 0x3A, 0x40) || inRange(k, 0x5B, 0x60) ||
             inRange(k, 0x7B, 0x7E);
  if (r.symbol) {
    // A one-byte '!' equals its half-width form, so halfSymbol holds; a two-byte '！' does not.
    r.halfSymbol = half == c;
    r.fullSymbol = platform::ToFullWidth(c) == c;
  }
  return r;
}

std::string ClearClasses(const ClearSettings& s, std::string_view subject) {
  std::string out;
  out.reserve(subject.size());
  // Stepping by GBK character length keeps the second byte of a two-byte character, which can fall
  // in the ASCII range, from being classified on its own.
  for (std::size_t i = 0; i < subject.size();) {
    const std::size_t len = GbkCharLength(subject, i);
    const std::string_view c = subject.substr(i, len);
    if (!removed(s, ClassifyChar(c))) out.append(c);
    i += len;
  }
  return out;
}

void ComputeClear(const ClearSettings& s, Entry& entry) {
  // The whole-name case starts from oldName and empties newExt, so its result replaces both parts;
  // the other cases rework newMain or newExt as they stand.
  if (s.wholeName) {
    entry.newMain = ClearClasses(s, entry.oldName);
    entry.newExt.clear();
  } else if (s.mainOnly) {
    entry.newMain = ClearClasses(s, entry.newMain);
  } else {
    entry.newExt = ClearClasses(s, entry.newExt);
  }
}

static const std::vector<Binding<ClearSettings>>& clearBindings() {
  using S = ClearSettings;
  // Static because each settings object keeps a pointer to this table. The three 清除对象 buttons
  // share a group, so setting one through SettingsOf::Set clears the other two.
  static const std::vector<Binding<S>> table = {
      {{"单选框清除文件名", ControlKind::RadioButton, "清除对象", {}, "全部文件名", {}}, &S::wholeName},
      {{"单选框清除主名", ControlKind::RadioButton, "清除对象", {}, "仅主名", {}}, &S::mainOnly},
      {{"单选框清除扩展名", ControlKind::RadioButton, "清除对象", {}, "仅扩展名", {}}, &S::extOnly},
      {{"选择框清除半角字符", ControlKind::CheckBox, {}, {}, "清除半角字符", {}}, &S::halfWidth},
      {{"选择框清除全角字符", ControlKind::CheckBox, {}, {}, "清除全角字符", {}}, &S::fullWidth},
      {{"选择框清除半角数字", ControlKind::CheckBox, {}, {}, "清除半角数字", {}}, &S::halfDigits},
      {{"选择框清除全角数字", ControlKind::CheckBox, {}, {}, "清除全角数字", {}}, &S::fullDigits},
      {{"选择框清除半角字母", ControlKind::CheckBox, {}, {}, "清除半角字母", {}}, &S::halfLetters},
      {{"选择框清除全角字母", ControlKind::CheckBox, {}, {}, "清除全角字母", {}}, &S::fullLetters},
      {{"选择框清除半角符号", ControlKind::CheckBox, {}, {}, "清除半角符号", {}}, &S::halfSymbols},
      {{"选择框清除全角符号", ControlKind::CheckBox, {}, {}, "清除全角符号", {}}, &S::fullSymbols},
      {{"选择框清除大写字母", ControlKind::CheckBox, {}, {}, "清除大写字母", {}}, &S::upperLetters},
      {{"选择框清除小写字母", ControlKind::CheckBox, {}, {}, "清除小写字母", {}}, &S::lowerLetters},
  };
  return table;
}

PanelDef ClearPanelDef() {
  PanelDef def;
  def.page = kPageClear;
  def.title = "清除";
  def.makeSettings = [] { return MakeSettings(clearBindings()); };
  def.start = SimpleRoutine<ClearSettings>(
      [](const ClearSettings&) -> std::optional<Refusal> { return std::nullopt; },
      [](const ClearSettings& s, Entry& entry, Action&) {
        ComputeClear(s, entry);
        return Step::Apply;
      });
  return def;
}

std::optional<Refusal> ClearWidthExclusion(ClearSettings& s) {
  // Only both width boxes together are refused; the full-width box is unchecked and the half-width
  // one stays.
  if (!(s.fullWidth && s.halfWidth)) return std::nullopt;
  s.fullWidth = false;
  return Refusal{Gbk("全半角不能同时清除"),
                 Gbk("由于字符串是由全角和半角综合组成的，因此若是全角和半角同时清除即无文件名，则命名是不成立的。程序将自动纠正选中。"),
                 BalloonIcon::Warning};
}

Refusal ClearHelp() {
  return Refusal{Gbk("清除更名"),
                 Gbk("本功能板块提供全局和局部的字符串清除更名功能。\r\n本功能允许您清除全半角字符、符号、数字、字母和大小写字母。所清除的符号对象为常用的符号集，其他不标准、不规范的怪异符号不包含其中。要获知全半角示例，请单击左边的[全半角示例]。"),
                 BalloonIcon::Information};
}

Refusal ClearWidthExampleHelp() {
  return Refusal{Gbk("全半角示例"),
                 Gbk("半角举例：1aA!\r\n全角举例：１ａＡ！\r\n\r\n总的来说，全角字符一般是两个字节，而半角字符则一般只有一个字节，也就是说全角字符比半角字符在内存中的存储尺寸大，而实际上在表面看来，全角字符也比半角字符大，并且都很粗黑。"),
                 BalloonIcon::Information};
}

}  // namespace corvanel
