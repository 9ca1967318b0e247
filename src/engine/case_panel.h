// The 大小写 page: letter case, numbers as Chinese capital numerals, and simplified or
// traditional characters, on the whole name, the main name or the extension.
#pragma once

#include "engine/panel.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

struct CaseSettings {
  bool wholeName = true;       // 单选框大小写文件名
  bool mainOnly = false;       // 单选框大小写主名
  bool extOnly = false;        // 单选框大小写扩展名
  bool letterCase = false;     // 选择框字母大小写
  bool upper = true;           // 单选框字母大写
  bool lower = false;          // 单选框字母小写
  bool digitsToCapitals = false;  // 选择框数字到大写
  bool amount = false;         // 选择框到金额
  bool simplifiedCapitals = false;  // 选择框到简体
  bool convertScript = false;  // 选择框繁简转换
  bool toTraditional = false;  // 单选框到繁体
  bool toSimplified = true;    // 单选框到简体
};

std::optional<Refusal> ValidateCase(const CaseSettings& s);
// The chosen conversions, in their order, applied to one text.
std::string ConvertCase(const CaseSettings& s, std::string_view text);
// Sets entry.newMain/newExt from the entry's present name.
void ComputeCase(const CaseSettings& s, Entry& entry);

PanelDef CasePanelDef();

// The help balloon of the group title "大小写".
Refusal CaseHelp();

}  // namespace corvanel
