// The 常用 page: a new main name and/or extension from the present or a typed name plus a
// running counter, written in decimal digits, Chinese capital numerals or letters.
#pragma once

#include "engine/panel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

struct CommonSettings {
  bool keepMain = true;            // 单选框主名不变
  bool incrementOldMain = false;   // 单选框原主名递增
  bool incrementNewMain = false;   // 单选框新主名递增
  std::string newMain;             // 编辑框主名 (GBK)
  bool keepExt = true;             // 单选框扩展名不变
  bool incrementOldExt = false;    // 单选框原扩展名递增
  bool incrementNewExt = false;    // 单选框新扩展名递增
  bool uniformExt = false;         // 单选框扩展名统一命名
  std::string newExt;              // 编辑框扩展名 (GBK), without a dot
  bool counterLeft = false;        // 选择框递增左边
  bool letters = false;            // 选择框递增字母
  bool capitals = false;           // 选择框递增大写
  bool equalWidth = false;         // 选择框数位相等
  bool amount = false;             // 选择框数字到金额
  bool simplified = false;         // 选择框数字到简体
  bool attachSymbol = false;       // 选择框附加符号
  std::string symbol;              // 编辑框附加符号 (GBK)
  bool symbolLeft = false;         // 选择框符号于左边
  std::string start = "1";         // 编辑框数字起始值
  std::string step = "1";          // 编辑框数字间隔值
  std::string digits = "0";        // 编辑框数字位数
  std::string example = "1";       // 编辑框数字示例 (display only)
};

std::optional<Refusal> ValidateCommon(const CommonSettings& s);

struct StartAndStep {
  std::int32_t start = 1;
  std::int32_t step = 1;
};
// The counter's start and step: step at least 1, and start at least 1 when counting in
// letters.
StartAndStep ReadStartAndStep(const CommonSettings& s);

// Bijective base 26: 1 -> a, 26 -> z, 27 -> aa, 703 -> aaa; empty for n <= 0.
std::string ToLetterSequence(std::int64_t n, bool lower);

// `digits` zeros (the zero numeral with capitals) before the number. With equalWidth, and
// without capitals, only the last digits + 1 bytes remain.
std::string FormatCounter(std::int64_t n, std::int32_t digits, bool capitals, bool amount,
                          bool simplified, bool equalWidth);

// The counter text with the symbol attached, as both name parts of one entry use it.
std::string IncrementText(const CommonSettings& s, std::int64_t counter);

// Sets entry.newMain/newExt for the entry loaded by LoadRow and the counter's value.
void ComputeCommon(const CommonSettings& s, std::int64_t counter, Entry& entry);

// The text of 编辑框数字示例 for the present settings: the second number of a run.
std::string UpdateNumberExample(const CommonSettings& s);

PanelDef CommonPanelDef();

// The edit box that takes the keyboard focus when `control` is clicked; empty for others.
std::string_view CommonFocusTarget(std::string_view control);
// When 编辑框附加符号 loses the focus: the warning to show (the window then unchecks
// 选择框附加符号), or nothing.
std::optional<Refusal> CheckSymbolOnFocusLoss(const CommonSettings& s);
// The help balloons of the group titles "设置主名" and "设置扩展名".
Refusal CommonMainHelp();
Refusal CommonExtHelp();

}  // namespace corvanel
