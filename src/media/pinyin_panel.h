// The 拼音 page: every Chinese character of the main name becomes its pinyin syllable, in
// one of four letter styles, with a separator between neighbouring syllables.
#pragma once

#include "engine/panel.h"

#include <string>
#include <string_view>

namespace corvanel {

struct PinyinSettings {
  bool allUpper = false;       // 单选框拼音全部大写 (style 3)
  bool allLower = false;       // 单选框拼音全部小写 (style 4)
  bool firstCapital = false;   // 单选框拼音全首大写 (style 1)
  bool eachCapital = false;    // 单选框拼音字首大写 (style 2)
  std::string separator = " ";  // 编辑框拼音间隔符 (GBK)
};

enum PinyinStyle : int {
  kPinyinFirstCapital = 1,
  kPinyinEachCapital = 2,
  kPinyinAllUpper = 3,
  kPinyinAllLower = 4,
};

// The style the radios choose; all lower case when none is on.
int PinyinStyleOf(const PinyinSettings& s);

// Chinese characters to syllables; every other character passes through unchanged.
std::string ToPinyin(std::string_view text, int style, std::string_view separator);

// Sets entry.newMain; the extension stays.
void ComputePinyin(const PinyinSettings& s, Entry& entry);

// The caption of 标签拼音示例 for the present settings.
std::string UpdatePinyinExample(const PinyinSettings& s);

PanelDef PinyinPanelDef();

// The help shown as an InfoPopup from the link "汉字转拼音" (title and text).
Refusal PinyinHelp();

}  // namespace corvanel
