/*
 * Builds new main names and extensions from a base name and a running counter for the 常用 page. A
 * CommonRoutine made at the start of a run holds the counter and, for each entry, has
 * ComputeCommon join IncrementText's counter text to the present or typed name. FormatCounter and
 * ToLetterSequence write the counter, and the binding table maps the page's controls to
 * CommonSettings.
 */
#include "engine/common_panel.h"

#include "engine/gbk_text.h"
#include "platform/text_codec.h"
#include "platform/text_services.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvanel {

using platform::Gbk;

namespace {

// No file name is longer than this, so more zeros only cost memory: a count typed as
// 2000000000 must not build gigabytes of text per entry.
constexpr std::int32_t kMaxZeros = 1024;

std::string repeated(const std::string& piece, std::int32_t count) {
  std::string out;
  // A negative count gives an empty string; for example piece "0" and count 3 give "000".
  const std::int32_t n = std::clamp(count, 0, kMaxZeros);
  out.reserve(piece.size() * static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) out += piece;
  return out;
}

class CommonRoutine final : public PanelRoutine {
 public:
  explicit CommonRoutine(CommonSettings settings)
      : settings_(std::move(settings)), counter_(ReadStartAndStep(settings_).start),
        step_(ReadStartAndStep(settings_).step) {}

  // Called once per ticked row: the counter advances whether or not the entry is then
  // renamed.
  Step Compute(Entry& entry, Action&) override {
    ComputeCommon(settings_, counter_, entry);
    counter_ += step_;
    return Step::Apply;
  }

 private:
  CommonSettings settings_;
  std::int64_t counter_;  // 64 bits: a start near the 32-bit limit keeps counting up
  std::int64_t step_;
};

const std::vector<Binding<CommonSettings>>& commonBindings() {
  using S = CommonSettings;
  // Static because each settings object keeps a pointer to it. 设置主名 and 设置扩展名 are two radio
  // groups, and only start and step carry a range, which ParseControlValue checks.
  static const std::vector<Binding<S>> table = {
      {{"单选框主名不变", ControlKind::RadioButton, "设置主名", {}, "主名保持不变", {}}, &S::keepMain},
      {{"单选框原主名递增", ControlKind::RadioButton, "设置主名", {}, "在原主名的基础上递增重命名", {}}, &S::incrementOldMain},
      {{"单选框新主名递增", ControlKind::RadioButton, "设置主名", {}, "在新主名的基础上递增重命名", {}}, &S::incrementNewMain},
      {{"编辑框主名", ControlKind::EditBox, {}, {}, "新主名", {}}, &S::newMain},
      {{"单选框扩展名不变", ControlKind::RadioButton, "设置扩展名", {}, "扩展名保持不变", {}}, &S::keepExt},
      {{"单选框原扩展名递增", ControlKind::RadioButton, "设置扩展名", {}, "在原扩展名的基础上递增重命名", {}}, &S::incrementOldExt},
      {{"单选框新扩展名递增", ControlKind::RadioButton, "设置扩展名", {}, "在新扩展名的基础上递增重命名", {}}, &S::incrementNewExt},
      {{"单选框扩展名统一命名", ControlKind::RadioButton, "设置扩展名", {}, "扩展名统一命名：", {}}, &S::uniformExt},
      {{"编辑框扩展名", ControlKind::EditBox, {}, {}, "扩展名统一命名", {}}, &S::newExt},
      {{"选择框递增左边", ControlKind::CheckBox, {}, {}, "从左边递增(否则从右边递增)", {}}, &S::counterLeft},
      {{"选择框递增字母", ControlKind::CheckBox, {}, {}, "以字母递增(否则数字递增)", {}}, &S::letters},
      {{"选择框递增大写", ControlKind::CheckBox, {}, {}, "递增文本到大写", {}}, &S::capitals},
      {{"选择框数位相等", ControlKind::CheckBox, {}, {}, "若数字递增则强制位数相等", {}}, &S::equalWidth},
      {{"选择框数字到金额", ControlKind::CheckBox, {}, {}, "数字大写时到金额(否则常规大写)", {}}, &S::amount},
      {{"选择框数字到简体", ControlKind::CheckBox, {}, {}, "数字大写时到简体(否则繁体)", {}}, &S::simplified},
      {{"选择框附加符号", ControlKind::CheckBox, {}, {}, "附加于递增文本的符号：", {}}, &S::attachSymbol},
      {{"编辑框附加符号", ControlKind::EditBox, {}, {}, "附加于递增文本的符号", {}}, &S::symbol},
      {{"选择框符号于左边", ControlKind::CheckBox, {}, {}, "符号于递增文本左边", {}}, &S::symbolLeft},
      {{"编辑框数字起始值", ControlKind::EditBox, {}, {}, "开始值", kInt32Range}, &S::start},
      {{"编辑框数字间隔值", ControlKind::EditBox, {}, {}, "增加值", kInt32Range}, &S::step},
      {{"编辑框数字位数", ControlKind::EditBox, {}, {}, "位数", {}}, &S::digits},
      {{"编辑框数字示例", ControlKind::EditBox, {}, {}, "示例", {}}, &S::example},
  };
  return table;
}

}  // namespace

std::optional<Refusal> ValidateCommon(const CommonSettings& s) {
  // Keeping both parts unchanged would leave every name as it is, so the run is refused.
  if (s.keepMain && s.keepExt)
    return Refusal{Gbk("参数设置不正确"), Gbk("错误信息：不能同时保持主名和扩展名不变"),
                   BalloonIcon::Warning};
  return std::nullopt;
}

StartAndStep ReadStartAndStep(const CommonSettings& s) {
  StartAndStep r{ReadNumber(s.start), ReadNumber(s.step)};
  // ToLetterSequence gives an empty text for values below 1, so a letter counter must start at 1
  // ("A").
  if (r.start < 1 && s.letters) r.start = 1;
  if (r.step < 1) r.step = 1;
  return r;
}

std::string ToLetterSequence(std::int64_t n, bool lower) {
  std::string out;
  const char first = lower ? 'a' : 'A';
  // Trace for 28: (28-1)%26 = 1 gives 'B', then m = 27/26 = 1 and (1-1)%26 = 0 gives 'A', so the
  // result is "AB".
  for (std::uint64_t m = n > 0 ? static_cast<std::uint64_t>(n) : 0; m > 0; m = (m - 1) / 26)
    out.insert(out.begin(), static_cast<char>(first + (m - 1) % 26));
  return out;
}

std::string FormatCounter(std::int64_t n, std::int32_t digits, bool capitals, bool amount,
                          bool simplified, bool equalWidth) {
  if (capitals)
    return repeated(platform::ToChineseCapitals(0, amount, simplified), digits) +
           platform::ToChineseCapitals(n, amount, simplified);
  // With digits 2: n 7 gives "007" and n 123 gives "00123"; equalWidth keeps the last three bytes,
  // so "007" and "123".
  std::string text = repeated("0", digits) + std::to_string(n);
  if (equalWidth) {
    const std::size_t keep = static_cast<std::size_t>(std::clamp(digits, 0, kMaxZeros)) + 1;
    if (text.size() > keep) text.erase(0, text.size() - keep);
  }
  return text;
}

std::string IncrementText(const CommonSettings& s, std::int64_t counter) {
  // Letters are lower case unless capitals is checked; capitals otherwise switches the digits to
  // Chinese capital numerals.
  std::string text = s.letters ? ToLetterSequence(counter, !s.capitals)
                               : FormatCounter(counter, ReadNumber(s.digits), s.capitals, s.amount,
                                               s.simplified, s.equalWidth);
  // An empty symbol is not attached even when the box is checked; symbol "-" on the right turns
  // "07" into "07-".
  if (s.attachSymbol && !s.symbol.empty()) text = s.symbolLeft ? s.symbol + text : text + s.symbol;
  return text;
}

void ComputeCommon(const CommonSettings& s, std::int64_t counter, Entry& entry) {
  const std::string increment = IncrementText(s, counter);
  const auto join = [&](const std::string& base) {
    return s.counterLeft ? increment + base : base + increment;
  };
  // incrementOldMain starts from newMain as already loaded for the entry; otherwise the typed
  // newMain is the base, empty text leaving only the counter.
  if (!s.keepMain) entry.newMain = join(s.incrementOldMain ? entry.newMain : s.newMain);
  // A uniform extension takes no counter, and an empty newExt then clears the extension.
  if (s.uniformExt)
    entry.newExt = s.newExt;
  else if (!s.keepExt)
    entry.newExt = join(s.incrementOldExt ? entry.newExt : s.newExt);
}

std::string UpdateNumberExample(const CommonSettings& s) {
  // Read as reals, so the sum of two large values cannot overflow; start "1" and step "1" give 2.
  const double sum = std::trunc(ReadNumberReal(s.start) + ReadNumberReal(s.step));
  // Kept inside the 64-bit range, where the conversion below is defined.
  constexpr double kLimit = 9.0e18;
  const std::int64_t value =
      sum != sum ? 0 : static_cast<std::int64_t>(std::clamp(sum, -kLimit, kLimit));
  if (s.letters) return ToLetterSequence(value, false);
  // The example ignores capitals, amount and equalWidth and shows plain digits with the leading
  // zeros.
  return FormatCounter(value, ReadNumber(s.digits), false, false, false, false);
}

PanelDef CommonPanelDef() {
  PanelDef def;
  def.page = kPageCommon;
  def.title = "常用";
  def.makeSettings = [] { return MakeSettings(commonBindings()); };
  // Each call of this factory builds a new CommonRoutine, so the counter starts again from the
  // start value.
  def.start = ValidatedRoutine<CommonSettings>(ValidateCommon, [](const CommonSettings& s) -> std::unique_ptr<PanelRoutine> {
    return std::make_unique<CommonRoutine>(s);
  });
  return def;
}

std::string_view CommonFocusTarget(std::string_view control) {
  if (control == "单选框新主名递增") return "编辑框主名";
  if (control == "单选框新扩展名递增" || control == "单选框扩展名统一命名") return "编辑框扩展名";
  if (control == "选择框附加符号") return "编辑框附加符号";
  return {};
}

std::optional<Refusal> CheckSymbolOnFocusLoss(const CommonSettings& s) {
  // Only a checked box with an empty symbol is refused.
  if (s.attachSymbol && s.symbol.empty())
    return Refusal{Gbk("操作错误"), Gbk("附加符号不能为空！"), BalloonIcon::Warning};
  return std::nullopt;
}

Refusal CommonMainHelp() {
  return Refusal{
      Gbk("关于主名和递增"),
      Gbk("主名是一个文件名的前缀。本功能块允许您在原主名或新主名的基础上递增重命名。当然，您也可以保持主名不变(而只修改扩展名)。\r\n当在新主名的基础上递增命名时，程序允许您在[新主名]编辑框填入空文本。这样的话，递增的结果只有数字或字母。"),
      BalloonIcon::Information};
}

Refusal CommonExtHelp() {
  return Refusal{
      Gbk("关于扩展名和递增"),
      Gbk("扩展名是一个文件名的后缀。本功能块允许您在原扩展名或新扩展名的基础上递增重命名。当然，您也可以保持扩展名不变(而只修改主名)或统一命名扩展名。\r\n当在新扩展名的基础上递增命名时，程序允许您在[新扩展名]编辑框填入空文本。这样的话，递增的结果只有数字或字母。\r\n但是，要是统一命名扩展名而[新扩展名]编辑框却留空，程序将会清除扩展名。"),
      BalloonIcon::Information};
}

}  // namespace corvanel
