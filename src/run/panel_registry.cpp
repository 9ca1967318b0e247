// The table of the fourteen pages of 选择夹. A rule panel plugs in with one entry here; the
// window adds its own line for the page (src/shell/pages/page_table.cpp).
#include "run/panel_registry.h"

#include "engine/case_panel.h"
#include "engine/clear_panel.h"
#include "engine/common_panel.h"
#include "engine/delete_panel.h"
#include "engine/insert_panel.h"
#include "engine/other_panel.h"
#include "engine/replace_panel.h"
#include "engine/swap_panel.h"
#include "filelist/input_filter.h"
#include "media/enhanced_panel.h"
#include "media/media_panel.h"
#include "media/pinyin_panel.h"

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
    // One line per page, in page order: the page and its one-line summary (the hint of its
    // button in the window). A page's number is its place here.
    auto add = [&t](PanelDef def, const char* summary) {
      def.page = static_cast<int>(t.size());
      def.summary = summary;
      t.push_back(std::move(def));
    };
    add(FilterPanelDef(), "对输入过程执行过滤");
    add(CommonPanelDef(), "最常用也最强大的更名板块");
    add(ReplacePanelDef(), "替换字符串更名板块");
    add(DeletePanelDef(), "删除字符串更名板块");
    add(CasePanelDef(), "转换字符大小写更名板块");
    add(ClearPanelDef(), "清除各种类型字符更名板块");
    add(InsertPanelDef(), "插入字符串更名板块");
    add(EnhancedPanelDef(), "增强的修改文件属性和文件时间更名板块");
    add(MediaPanelDef(), "对MP3写入和读取ID3标签更名板块");
    add(SwapPanelDef(), "互调文本更名板块");
    add(PinyinPanelDef(), "专们针对华文进行的拼音转换更名板块");
    add(OtherPanelDef(), "其他包括文本文件、网页文件等在内的特殊更名板块");
    add(pageWithoutRoutine(kPageRegex, "正则"), "正则表达式高级更名板块");
    add(pageWithoutRoutine(kPageMetaVariable, "元变量"), "元变量配置板块");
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
