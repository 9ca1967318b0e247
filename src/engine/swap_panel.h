// The 互调 page: swaps the two parts of an MP3 file's main name around a marker text, as in
// "title - 23" to "23 - title".
#pragma once

#include "engine/panel.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

// The help text held by the hidden edit box 编辑框关于调转文本 (GBK).
const std::string& SwapAboutText();

struct SwapSettings {
  std::string marker = " - ";    // 编辑框互调标志 (GBK)
  bool changeMarker = false;     // 选择框标志变更为
  std::string newMarker;         // 编辑框互调标志代替 (GBK)
  bool fromRight = false;        // 选择框互调标志从右边
  bool caseSensitive = false;    // 选择框互调标志区分大小写
  std::string aboutText = SwapAboutText();  // 编辑框关于调转文本 (hidden)
};

std::optional<Refusal> ValidateSwap(const SwapSettings& s);
// The text with its parts left and right of the marker swapped; unchanged without a match.
std::string SwapAroundMarker(const SwapSettings& s, std::string_view text);
// Skip for entries that are no MP3 file; otherwise sets entry.newMain.
Step ComputeSwap(const SwapSettings& s, Entry& entry);

PanelDef SwapPanelDef();

// The text of the label 标签示例 for these settings (GBK).
std::string UpdateSwapExample(const SwapSettings& s);

// The help balloon of the group title "互调文本": the content of 编辑框关于调转文本.
Refusal SwapHelp(const SwapSettings& s);

}  // namespace corvanel
