// The 插入 page: inserts a text at a character position of the whole name, the main name
// or the extension, counted from the left or from the right.
#pragma once

#include "engine/panel.h"

#include <string>
#include <string_view>

namespace corvanel {

struct InsertSettings {
  bool wholeName = true;     // 单选框插入文件名
  bool mainOnly = false;     // 单选框插入主名
  bool extOnly = false;      // 单选框插入扩展名
  int direction = 0;         // 组合框全部插入方向: 0 from the left, any other from the right
  std::string position;      // 编辑框全部插入位置 (characters; empty counts as 0)
  std::string text;          // 编辑框全部插入字符 (GBK)
  bool skipOutOfRange = false;  // 选择框全部越位不插
};

// The subject with the text inserted.
std::string InsertAt(const InsertSettings& s, std::string_view subject);
void ComputeInsert(const InsertSettings& s, Entry& entry);

PanelDef InsertPanelDef();

// The help balloon of the group title "插入更名".
Refusal InsertHelp();

}  // namespace corvanel
