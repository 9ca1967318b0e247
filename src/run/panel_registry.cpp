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
    // 0
    t.push_back(FilterPanelDef());
    // 1
    t.push_back(CommonPanelDef());
    // 2
    t.push_back(ReplacePanelDef());
    // 3
    t.push_back(DeletePanelDef());
    // 4
    t.push_back(CasePanelDef());
    // 5
    t.push_back(ClearPanelDef());
    // 6
    t.push_back(InsertPanelDef());
    // 7
    t.push_back(EnhancedPanelDef());
    // 8
    t.push_back(MediaPanelDef());
    // 9
    t.push_back(SwapPanelDef());
    // 10
    t.push_back(PinyinPanelDef());
    // 11
    t.push_back(OtherPanelDef());
    // 12
    t.push_back(pageWithoutRoutine(kPageRegex, "正则"));
    // 13
    t.push_back(pageWithoutRoutine(kPageMetaVariable, "元变量"));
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
