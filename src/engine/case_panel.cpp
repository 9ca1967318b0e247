/*
 * Provides the case page: a table that ties each control to a CaseSettings field, a check that
 * refuses to run unless at least one conversion is chosen, and a per-entry step that converts the
 * whole name, the main name or the extension. Conversions run in a fixed order: letters, then
 * digits, then script. CasePanelDef packages all of this for the registry: a settings factory,
 * plus a start routine that validates the settings and then calls ComputeCase on each entry. Text
 * is handled as bytes of a two-byte encoding, so only ASCII letters change case.
 */
#include "engine/case_panel.h"

#include "platform/text_codec.h"
#include "platform/text_services.h"

namespace corvanel {

using platform::Gbk;

namespace {

// ASCII letters only: bytes of 0x80 and above belong to two-byte characters, whose second
// byte may look like a letter.
std::string changeLetterCase(std::string_view text, bool upper) {
  std::string out(text);
  // For example, "aB" becomes "AB" when converting to upper case. When a high byte is found, its
  // following byte is skipped so that a trailing byte is never changed as if it were a letter.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c > 0x80) {
      ++i;  // skip the second byte
      continue;
    }
    if (upper && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

const std::vector<Binding<CaseSettings>>& caseBindings() {
  using S = CaseSettings;
  // Built once on first use. Radio buttons with the same group string belong to one group, and
  // each binding points at the CaseSettings field that holds the control's value.
  static const std::vector<Binding<S>> table = {
      {{"单选框大小写文件名", ControlKind::RadioButton, "大小写对象", {}, "全部文件名", {}}, &S::wholeName},
      {{"单选框大小写主名", ControlKind::RadioButton, "大小写对象", {}, "仅主名", {}}, &S::mainOnly},
      {{"单选框大小写扩展名", ControlKind::RadioButton, "大小写对象", {}, "仅扩展名", {}}, &S::extOnly},
      {{"选择框字母大小写", ControlKind::CheckBox, {}, {}, "字母大小写", {}}, &S::letterCase},
      {{"单选框字母大写", ControlKind::RadioButton, "字母大小写", {}, "字母大写", {}}, &S::upper},
      {{"单选框字母小写", ControlKind::RadioButton, "字母大小写", {}, "字母小写", {}}, &S::lower},
      {{"选择框数字到大写", ControlKind::CheckBox, {}, {}, "数字到大写", {}}, &S::digitsToCapitals},
      {{"选择框到金额", ControlKind::CheckBox, {}, {}, "转金额", {}}, &S::amount},
      {{"选择框到简体", ControlKind::CheckBox, {}, {}, "转简体", {}}, &S::simplifiedCapitals},
      {{"选择框繁简转换", ControlKind::CheckBox, {}, {}, "简繁体转换", {}}, &S::convertScript},
      {{"单选框到繁体", ControlKind::RadioButton, "繁简转换", {}, "简到繁", {}}, &S::toTraditional},
      {{"单选框到简体", ControlKind::RadioButton, "繁简转换", {}, "繁到简", {}}, &S::toSimplified},
  };
  return table;
}

}  // namespace

std::optional<Refusal> ValidateCase(const CaseSettings& s) {
  // Refuses when none of letter case, digit conversion and script conversion is checked; the
  // choice of which part of the name to convert changes nothing on its own.
  if (!s.letterCase && !s.digitsToCapitals && !s.convertScript)
    return Refusal{Gbk("参数设置不正确"),
                   Gbk("错误信息：字母大小写、数字大小写、繁简转换三者必选其一"),
                   BalloonIcon::Warning};
  return std::nullopt;
}

std::string ConvertCase(const CaseSettings& s, std::string_view text) {
  // `amount` and `simplifiedCapitals` only affect the digit step, and `upper` only the letter
  // step. When `toSimplified` is not set, the script step converts to traditional.
  std::string out(text);
  if (s.letterCase) out = changeLetterCase(out, s.upper);
  if (s.digitsToCapitals) out = platform::DigitsToCapitals(out, s.amount, s.simplifiedCapitals);
  if (s.convertScript) out = s.toSimplified ? platform::ToSimplified(out) : platform::ToTraditional(out);
  return out;
}

void ComputeCase(const CaseSettings& s, Entry& entry) {
  // The whole-name case starts from `oldName` and clears `newExt`, so the result carries the full
  // name. The other two cases work on the current `newMain` or `newExt`. Any setting other than
  // `wholeName` or `mainOnly` falls to the extension case.
  if (s.wholeName) {
    entry.newMain = ConvertCase(s, entry.oldName);
    entry.newExt.clear();
  } else if (s.mainOnly) {
    entry.newMain = ConvertCase(s, entry.newMain);
  } else {
    entry.newExt = ConvertCase(s, entry.newExt);
  }
}

PanelDef CasePanelDef() {
  PanelDef def;
  def.page = kPageCase;
  def.title = "大小写";
  // Each call builds a fresh settings object from the shared table.
  def.makeSettings = [] { return MakeSettings(caseBindings()); };
  def.start = SimpleRoutine<CaseSettings>(ValidateCase,
                                          [](const CaseSettings& s, Entry& entry, Action&) {
                                            ComputeCase(s, entry);
                                            return Step::Apply;
                                          });
  return def;
}

// A help text given as an information balloon. The same type is used here for help as for
// refusals.
Refusal CaseHelp() {
  return Refusal{Gbk("大小写更名"),
                 Gbk("本功能板块提供全局和局部的字符串大小写更名功能。\r\n大小写分字母和数字两种。字母可以双向互转，数字只能到大写。"),
                 BalloonIcon::Information};
}

}  // namespace corvanel
