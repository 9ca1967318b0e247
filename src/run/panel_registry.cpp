// The table of the fourteen pages of 选择夹. A rule panel plugs in with one entry here.
#include "run/panel_registry.h"

#include "engine/replace_panel.h"
#include "engine/delete_panel.h"
#include "engine/clear_panel.h"
#include "engine/insert_panel.h"
#include "engine/swap_panel.h"
#include "engine/other_panel.h"
// panel headers
#include "engine/common_panel.h"
#include "engine/case_panel.h"
#include "media/pinyin_panel.h"
#include "media/enhanced_panel.h"
#include "media/media_panel.h"
#include "filelist/input_filter.h"

#include <charconv>

namespace corvanel {
namespace {

struct NoSettings {};

PanelDef pageWithoutRoutine(int page, const char* title) {
  PanelDef def;
  def.page = page;
  def.title = title;
  def.makeSettings = [] {
    static const std::vector<Binding<NoSettings>> none;
    return MakeSettings(none);
  };
  return def;
}

}  // namespace

const std::vector<PanelDef>& PanelTable() {
  static const std::vector<PanelDef> table = [] {
    std::vector<PanelDef> t;
    // One line per page, in page order: the page, its one-line summary (the hint of its
    // button), the button's text and whether it shows, and its main group box.
    auto add = [&t](PanelDef def, const char* summary, const char* button, bool shown, PageBox box) {
      def.summary = summary;
      def.buttonCaption = button;
      def.buttonShown = shown;
      def.box = std::move(box);
      t.push_back(std::move(def));
    };
    add(FilterPanelDef(), "对输入过程执行过滤", "过滤", true, {"分组框拖放控制", 0, 152, 528, 42});
    add(CommonPanelDef(), "最常用也最强大的更名板块", "常用", true, {"分组框设置递增", 0, 144, 415, 142});
    add(ReplacePanelDef(), "替换字符串更名板块", "替换", true, {"分组框替换", 0, 0, 304, 96});
    add(DeletePanelDef(), "删除字符串更名板块", "删除", true, {"分组框删除", 0, 0, 368, 144});
    add(CasePanelDef(), "转换字符大小写更名板块", "大小写", true, {"分组框大小写", 0, 0, 272, 120});
    add(ClearPanelDef(), "清除各种类型字符更名板块", "清除", true, {"分组框清除", 0, 0, 336, 152});
    add(InsertPanelDef(), "插入字符串更名板块", "插入", true, {"分组框插入", 0, 0, 464, 80});
    add(EnhancedPanelDef(), "增强的修改文件属性和文件时间更名板块", "增强", true,
        {"分组框文件时间", 0, 48, 464, 176});
    add(MediaPanelDef(), "对MP3写入和读取ID3标签更名板块", "媒体", true, {"分组框MP3标签", 1, 0, 338, 313});
    add(SwapPanelDef(), "互调文本更名板块", "互调", true, {"分组框互调文本", 0, 0, 440, 88});
    add(PinyinPanelDef(), "专们针对华文进行的拼音转换更名板块", "拼音", true, {"分组框汉字转拼音", 0, 0, 514, 84});
    add(OtherPanelDef(), "其他包括文本文件、网页文件等在内的特殊更名板块", "其他", true,
        {"分组框其他", 0, 0, 403, 78});
    add(pageWithoutRoutine(kPageRegex, "正则"), "正则表达式高级更名板块", "正", false, {});
    add(pageWithoutRoutine(kPageMetaVariable, "元变量"), "元变量配置板块", "元", true,
        {"分组框元变量", 0, 0, 448, 312});
    return t;
  }();
  return table;
}

const PanelDef* FindPanel(std::string_view titleOrNumber) {
  const auto& table = PanelTable();
  int number = -1;
  auto [end, ec] = std::from_chars(titleOrNumber.data(), titleOrNumber.data() + titleOrNumber.size(), number);
  if (ec == std::errc{} && end == titleOrNumber.data() + titleOrNumber.size()) {
    if (number >= 0 && number < static_cast<int>(table.size())) return &table[static_cast<std::size_t>(number)];
    return nullptr;
  }
  for (const auto& def : table)
    if (def.title == titleOrNumber) return &def;
  return nullptr;
}

}  // namespace corvanel
