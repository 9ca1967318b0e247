// The 删除 page: deletes what lies left or right of a target text or position in the whole
// name, the main name or the extension, optionally putting a text in its place.
#pragma once

#include "engine/panel.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

struct DeleteSettings {
  bool wholeName = true;         // 单选框删除文件名
  bool mainOnly = false;         // 单选框删除主名
  bool extOnly = false;          // 单选框删除扩展名
  bool targetText = true;        // 单选框删除目标字符串
  bool targetPosition = false;   // 单选框删除目标位置
  std::string source;            // 编辑框删除源 (GBK): the target text or the position
  bool reverse = false;          // 选择框逆向寻找
  bool leftSide = true;          // 单选框删除左边字符串
  bool rightSide = false;        // 单选框删除右边字符串
  bool keepTarget = false;       // 选择框保留目标字符串
  std::string replacement;       // 编辑框代替文本 (GBK)
  bool caseSensitive = false;    // 选择框目标字符串区分大小写
  bool positionInBytes = false;  // 选择框目标位置按字节
};

std::optional<Refusal> ValidateDelete(const DeleteSettings& s);
// The subject with the part left or right of the target deleted (and replaced).
std::string DeleteAround(const DeleteSettings& s, std::string_view subject);
// Sets entry.newMain/newExt from the entry's present name.
void ComputeDelete(const DeleteSettings& s, Entry& entry);

PanelDef DeletePanelDef();

// How the mode radios set up 编辑框删除源: free text, left-aligned, in target text mode;
// integer input, centred, in position mode.
struct DeleteSourceInput {
  bool integerOnly = false;
  bool centred = false;
};
DeleteSourceInput DeleteSourceInputFor(const DeleteSettings& s);

// The help balloon of the group title "删除".
Refusal DeleteHelp();

}  // namespace corvanel
