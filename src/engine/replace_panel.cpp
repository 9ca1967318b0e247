/*
 * Implements the 替换 page. ValidateReplace refuses an empty source text, ComputeReplace rewrites
 * one part of each entry's name with GbkReplace, and ReplacePanelDef joins both to the page's
 * controls through SimpleRoutine.
 */
#include "engine/replace_panel.h"

#include "engine/gbk_text.h"
#include "platform/text_codec.h"

namespace corvanel {

using platform::Gbk;

std::optional<Refusal> ValidateReplace(const ReplaceSettings& s) {
  // A refusal means no routine is started, so no entry is computed with an empty source.
  if (s.source.empty())
    return Refusal{Gbk("参数设置不正确"), Gbk("错误信息：替换源不能为空"), BalloonIcon::Warning};
  return std::nullopt;
}

void ComputeReplace(const ReplaceSettings& s, Entry& entry) {
  const std::int32_t limit = ReadNumber(s.limit);
  const bool ignoreCase = !s.caseSensitive;
  // The whole-name choice works on the name as loaded, extension included, and puts the whole
  // result into newMain with an empty extension: "a.txt" with "." replaced by "_" gives main
  // "a_txt" and no extension.
  if (s.wholeName) {
    entry.newMain = GbkReplace(entry.oldName, s.source, s.target, limit, ignoreCase);
    entry.newExt.clear();
  } else if (s.mainOnly) {
    entry.newMain = GbkReplace(entry.newMain, s.source, s.target, limit, ignoreCase);
  } else {
    entry.newExt = GbkReplace(entry.newExt, s.source, s.target, limit, ignoreCase);
  }
}

static const std::vector<Binding<ReplaceSettings>>& replaceBindings() {
  using S = ReplaceSettings;
  static const std::vector<Binding<S>> table = {
      {{"单选框替换文件名", ControlKind::RadioButton, "替换对象", {}, "全部文件名", {}}, &S::wholeName},
      {{"单选框替换主名", ControlKind::RadioButton, "替换对象", {}, "仅主名", {}}, &S::mainOnly},
      {{"单选框替换扩展名", ControlKind::RadioButton, "替换对象", {}, "仅扩展名", {}}, &S::extOnly},
      {{"编辑框替换源", ControlKind::EditBox, {}, {}, "将其中的", {}}, &S::source},
      {{"编辑框替换标", ControlKind::EditBox, {}, {}, "替换为", {}}, &S::target},
      {{"选择框替换区分大小写", ControlKind::CheckBox, {}, {}, "区分大小写   替换次数(小1替换全部)：", {}}, &S::caseSensitive},
      {{"编辑框替换次数", ControlKind::EditBox, {}, {}, "替换次数(小1替换全部)", kInt32Range}, &S::limit},
  };
  return table;
}

PanelDef ReplacePanelDef() {
  PanelDef def;
  def.page = kPageReplace;
  def.title = "替换";
  def.makeSettings = [] { return MakeSettings(replaceBindings()); };
  def.start = SimpleRoutine<ReplaceSettings>(
      ValidateReplace, [](const ReplaceSettings& s, Entry& entry, Action&) {
        ComputeReplace(s, entry);
        return Step::Apply;
      });
  return def;
}

Refusal ReplaceHelp() {
  return Refusal{Gbk("替换更名"),
                 Gbk("本功能板块提供对全局和局部的字符串替换更名功能。\r\n本功能允许您将任意源字符替换为任意目标字符(包括空文本)。"),
                 BalloonIcon::Information};
}

}  // namespace corvanel
