// The 清除 page: removes whole classes of characters (by width, digits, letters, symbols,
// letter case) from the whole name, the main name or the extension. Half-width here means
// a one-byte character, full-width a character of more bytes, Chinese characters included.
#pragma once

#include "engine/panel.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvanel {

struct ClearSettings {
  bool wholeName = true;       // 单选框清除文件名
  bool mainOnly = false;       // 单选框清除主名
  bool extOnly = false;        // 单选框清除扩展名
  bool halfWidth = false;      // 选择框清除半角字符
  bool fullWidth = false;      // 选择框清除全角字符
  bool halfDigits = false;     // 选择框清除半角数字
  bool fullDigits = false;     // 选择框清除全角数字
  bool halfLetters = false;    // 选择框清除半角字母
  bool fullLetters = false;    // 选择框清除全角字母
  bool halfSymbols = false;    // 选择框清除半角符号
  bool fullSymbols = false;    // 选择框清除全角符号
  bool upperLetters = false;   // 选择框清除大写字母
  bool lowerLetters = false;   // 选择框清除小写字母
};

// The classes of one character (a GBK character's bytes).
struct CharClasses {
  bool digit = false;
  bool letter = false;
  bool upper = false;
  bool lower = false;
  bool symbol = false;
  bool oneByte = false;
  bool halfSymbol = false;  // a symbol that is its own half-width form
  bool fullSymbol = false;  // a symbol that is its own full-width form
};
CharClasses ClassifyChar(std::string_view character);

// The subject with the characters of the checked classes removed.
std::string ClearClasses(const ClearSettings& s, std::string_view subject);
void ComputeClear(const ClearSettings& s, Entry& entry);

PanelDef ClearPanelDef();

// The handler of a click on 选择框清除全角字符 or 选择框清除半角字符: when both are checked,
// unchecks the full-width one and returns the warning balloon to show.
std::optional<Refusal> ClearWidthExclusion(ClearSettings& s);

// The help balloons of "清除" and "全半角示例".
Refusal ClearHelp();
Refusal ClearWidthExampleHelp();

}  // namespace corvanel
