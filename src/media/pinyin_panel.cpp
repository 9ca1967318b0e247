/*
 * Converts the Chinese characters of a GBK main name into pinyin for the 拼音 panel. The radio
 * buttons and the separator edit box are bound to PinyinSettings through a static table.
 * PinyinStyleOf reduces the radios to one style number, and ToPinyin walks the text one character
 * at a time. The rename step and the example caption both call ToPinyin with the same style and
 * separator, so the caption shows what a rename produces.
 */
#include "media/pinyin_panel.h"

#include "engine/gbk_text.h"
#include "platform/text_codec.h"
#include "platform/text_services.h"

namespace corvanel {

using platform::Gbk;

namespace {

const std::vector<Binding<PinyinSettings>>& pinyinBindings() {
  using S = PinyinSettings;
  static const std::vector<Binding<S>> table = {
      {{"单选框拼音全部大写", ControlKind::RadioButton, "汉字转拼音", {}, "全部大写", {}}, &S::allUpper},
      {{"单选框拼音全部小写", ControlKind::RadioButton, "汉字转拼音", {}, "全部小写", {}}, &S::allLower},
      {{"单选框拼音全首大写", ControlKind::RadioButton, "汉字转拼音", {}, "全首大写", {}}, &S::firstCapital},
      {{"单选框拼音字首大写", ControlKind::RadioButton, "汉字转拼音", {}, "字首大写", {}}, &S::eachCapital},
      {{"编辑框拼音间隔符", ControlKind::EditBox, {}, {}, "间隔符", {}}, &S::separator},
  };
  return table;
}

}  // namespace

// The radios are checked in a fixed priority: when several are on, first-capital beats
// each-capital, which beats all-upper. All-lower needs no check because it is the fallback.
int PinyinStyleOf(const PinyinSettings& s) {
  if (s.firstCapital) return kPinyinFirstCapital;
  if (s.eachCapital) return kPinyinEachCapital;
  if (s.allUpper) return kPinyinAllUpper;
  return kPinyinAllLower;
}

std::string ToPinyin(std::string_view text, int style, std::string_view separator) {
  std::string out;
  bool previousChinese = false;
  // Counts characters, not bytes, so a four-byte GB18030 character advances it by one like any
  // other character.
  std::size_t position = 0;  // 1-based character position
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = GbkCharLength(text, i);
    const std::string_view c = text.substr(i, len);
    i += len;
    ++position;
    // Non-Chinese characters are copied unchanged and end a run, so no separator goes between a
    // syllable and a following digit or letter.
    if (!IsGbkHanzi(c)) {
      out.append(c);
      previousChinese = false;
      continue;
    }
    std::string syllable = platform::PinyinOf(c);
    // The guard keeps an empty syllable from being indexed. First-capital applies only when the
    // first character of the whole text is Chinese, because position counts every character.
    // All-lower keeps the table's syllable as it is.
    if (!syllable.empty()) {
      if (style == kPinyinEachCapital || (style == kPinyinFirstCapital && position == 1))
        syllable[0] = AsciiUpper(syllable[0]);
      else if (style == kPinyinAllUpper)
        for (char& ch : syllable) ch = AsciiUpper(ch);
    }
    // The separator only joins two Chinese characters that stand next to each other, so "汉a字" gets
    // no separator at all.
    if (!out.empty() && previousChinese) out.append(separator);
    out += syllable;
    previousChinese = true;
  }
  return out;
}

void ComputePinyin(const PinyinSettings& s, Entry& entry) {
  entry.newMain = ToPinyin(entry.newMain, PinyinStyleOf(s), s.separator);
}

std::string UpdatePinyinExample(const PinyinSettings& s) {
  static const std::string kSample = Gbk("汉字拼音123abc");
  // Builds "(sample)到(converted sample)", with the bracket text also in GBK. The sample is
  // converted once and then reused.
  return "(" + kSample + Gbk(")到(") + ToPinyin(kSample, PinyinStyleOf(s), s.separator) + ")";
}

PanelDef PinyinPanelDef() {
  PanelDef def;
  def.page = kPagePinyin;
  def.title = "拼音";
  def.makeSettings = [] { return MakeSettings(pinyinBindings()); };
  def.start = SimpleRoutine<PinyinSettings>(
      [](const PinyinSettings&) -> std::optional<Refusal> { return std::nullopt; },
      [](const PinyinSettings& s, Entry& entry, Action&) {
        ComputePinyin(s, entry);
        return Step::Apply;
      });
  return def;
}

Refusal PinyinHelp() {
  return Refusal{
      Gbk("汉字转拼音"),
      Gbk("汉字转拼音的功能是转为中文用户提供的，该功能允许您将文件名中的汉字转换成汉语拼音，并可以一定符号把每个汉字的拼音隔开，还可以同时转换拼音格式：\r\n1、全部大写\r\n所有拼音全部转换为大写英文字母\r\n2、全部小写\r\n所有拼音全部转换为小写英文字母\r\n3、全首大写\r\n只转换所有拼音的首个拼音的首个字母为大写\r\n4、字首大写\r\n转换所有拼音的每个拼音的首个字母为大写"),
      BalloonIcon::None};
}

}  // namespace corvanel
