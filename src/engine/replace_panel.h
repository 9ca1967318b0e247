// The 替换 page: replaces a piece of text in the whole name, the main name or the extension.
#pragma once

#include "engine/panel.h"

#include <optional>
#include <string>

namespace corvanel {

struct ReplaceSettings {
  bool wholeName = true;   // 单选框替换文件名
  bool mainOnly = false;   // 单选框替换主名
  bool extOnly = false;    // 单选框替换扩展名
  std::string source;      // 编辑框替换源 (GBK)
  std::string target;      // 编辑框替换标 (GBK)
  bool caseSensitive = false;  // 选择框替换区分大小写
  std::string limit;       // 编辑框替换次数: below 1 (or empty) replaces all
};

std::optional<Refusal> ValidateReplace(const ReplaceSettings& s);
// Sets entry.newMain/newExt from the entry's present name.
void ComputeReplace(const ReplaceSettings& s, Entry& entry);

PanelDef ReplacePanelDef();

// The help balloon of the group title "替换".
Refusal ReplaceHelp();

}  // namespace corvanel
