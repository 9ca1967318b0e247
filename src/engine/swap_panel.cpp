/*
 * Implements the 互调 page. ValidateSwap refuses an empty marker, and SwapAroundMarker finds the
 * marker from the left or right and puts the text after it first. The same function builds the
 * example label, so the label shows what a run would do. ComputeSwap applies it to the main name
 * of .mp3 files only.
 */
#include "engine/swap_panel.h"

#include "engine/gbk_text.h"
#include "platform/text_codec.h"

namespace corvanel {

using platform::Gbk;

const std::string& SwapAboutText() {
  static const std::string kAbout = Gbk(
      "本功能是特别为像“MP3编号和名称互调”等这样的情形而编写的。\r\n\r\n比如，您的文件名是“有一种爱叫做放手 - "
      "23.mp3”,而想要转化的效果是“23 - 有一种爱叫做放手.mp3”，那么就可以以“ - ”字符串为标志，把两边的文本互调过来，而本功能板块就实现了这个效果。");
  return kAbout;
}

std::optional<Refusal> ValidateSwap(const SwapSettings& s) {
  if (s.marker.empty())
    return Refusal{Gbk("互调标志不能为空"),
                   Gbk("中间的互调标志不能为空，因为互调文本是参照此互调标志而将两边的文本调转过来的。"),
                   BalloonIcon::Warning};
  return std::nullopt;
}

std::string SwapAroundMarker(const SwapSettings& s, std::string_view text) {
  // This guard covers UpdateSwapExample, which calls without validation while the marker box may
  // be empty.
  if (s.marker.empty()) return std::string(text);
  const bool ignoreCase = !s.caseSensitive;
  // With 从右边 the last match is taken: "a - b - c" gives "c - a - b", where a search from the left
  // gives "b - c - a".
  const std::size_t p = s.fromRight ? GbkFindLast(text, s.marker, std::string_view::npos, ignoreCase)
                                    : GbkFind(text, s.marker, 0, ignoreCase);
  if (p == std::string_view::npos) return std::string(text);
  // The middle is the marker as typed, not the text it matched.
  const std::string& middle = s.changeMarker ? s.newMarker : s.marker;
  // The cut after the match uses the typed marker's byte length, so "有一种爱叫做放手 - 23" becomes "23 -
  // 有一种爱叫做放手". With 变更为 checked and an empty new marker, the two parts are joined directly.
  return std::string(text.substr(p + s.marker.size())) + middle + std::string(text.substr(0, p));
}

Step ComputeSwap(const SwapSettings& s, Entry& entry) {
  // The extension test ignores ASCII case, so "MP3" counts too; folders are skipped whatever their
  // name.
  if (entry.isFolder || AsciiLowerText(entry.newExt) != "mp3") return Step::Skip;
  entry.newMain = SwapAroundMarker(s, entry.newMain);
  return Step::Apply;
}

static const std::vector<Binding<SwapSettings>>& swapBindings() {
  using S = SwapSettings;
  static const std::vector<Binding<S>> table = {
      {{"编辑框互调标志", ControlKind::EditBox, {}, {}, "互调的标志字符串", {}}, &S::marker},
      {{"选择框标志变更为", ControlKind::CheckBox, {}, {}, "标志字符串变更为：", {}}, &S::changeMarker},
      {{"编辑框互调标志代替", ControlKind::EditBox, {}, {}, "标志字符串变更为", {}}, &S::newMarker},
      {{"选择框互调标志从右边", ControlKind::CheckBox, {}, {}, "互调标志从右边起（反之左边）", {}}, &S::fromRight},
      {{"选择框互调标志区分大小写", ControlKind::CheckBox, {}, {}, "互调标志区分大小写", {}}, &S::caseSensitive},
      {{"编辑框关于调转文本", ControlKind::EditBox, {}, {}, "", {}}, &S::aboutText},
  };
  return table;
}

PanelDef SwapPanelDef() {
  PanelDef def;
  def.page = kPageSwap;
  def.title = "互调";
  def.makeSettings = [] { return MakeSettings(swapBindings()); };
  def.start = SimpleRoutine<SwapSettings>(
      ValidateSwap, [](const SwapSettings& s, Entry& entry, Action&) { return ComputeSwap(s, entry); });
  return def;
}

std::string UpdateSwapExample(const SwapSettings& s) {
  static const std::string kBefore = Gbk("示例：（有一种爱叫做放手 - 23.mp3）到（");
  static const std::string kSample = Gbk("有一种爱叫做放手 - 23");
  static const std::string kAfter = Gbk(".mp3）");
  return kBefore + SwapAroundMarker(s, kSample) + kAfter;
}

Refusal SwapHelp(const SwapSettings& s) {
  return Refusal{Gbk("关于互调文本"), s.aboutText, BalloonIcon::Information};
}

}  // namespace corvanel
