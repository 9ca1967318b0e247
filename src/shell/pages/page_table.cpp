// The window's table of the pages. A page plugs into the window with its builder and one
// line here.
#include "shell/pages/page_table.h"

#include "run/panel_registry.h"

#include <QtGlobal>

#include <iterator>
#include <string_view>

namespace corvanel::shell {

// Declared here so the rows of kLines can hold the builders as PageBuilder pointers.
void BuildFilterPage(PageContext&, QWidget*, QGroupBox*);
void BuildCommonPage(PageContext&, QWidget*, QGroupBox*);
void BuildReplacePage(PageContext&, QWidget*, QGroupBox*);
void BuildDeletePage(PageContext&, QWidget*, QGroupBox*);
void BuildCasePage(PageContext&, QWidget*, QGroupBox*);
void BuildClearPage(PageContext&, QWidget*, QGroupBox*);
void BuildInsertPage(PageContext&, QWidget*, QGroupBox*);
void BuildEnhancedPage(PageContext&, QWidget*, QGroupBox*);
void BuildMediaPage(PageContext&, QWidget*, QGroupBox*);
void BuildSwapPage(PageContext&, QWidget*, QGroupBox*);
void BuildPinyinPage(PageContext&, QWidget*, QGroupBox*);
void BuildOtherPage(PageContext&, QWidget*, QGroupBox*);
void BuildUnfinishedPage(PageContext&, QWidget*, QGroupBox*);
void BuildMetaVariablePage(PageContext&, QWidget*, QGroupBox*);

namespace {

// One row of the window's table, matched to a registry page by title. The button caption may
// differ from the title, as with 正 for 正则.
struct PageLine {
  std::string_view title;  // UTF-8, as the page registry names the page
  const char16_t* button;
  bool buttonShown;
  // For a row with an empty name, BuildPage creates no group box and hands the builder null.
  const char16_t* boxName;  // empty: no main group box
  QRect box;
  PageBuilder build;
};

// title, button, shown, main group box, its geometry, builder
const PageLine kLines[] = {
    {"过滤", u"过滤", true, u"分组框拖放控制", {0, 152, 528, 42}, BuildFilterPage},
    {"常用", u"常用", true, u"分组框设置递增", {0, 144, 415, 142}, BuildCommonPage},
    {"替换", u"替换", true, u"分组框替换", {0, 0, 304, 96}, BuildReplacePage},
    {"删除", u"删除", true, u"分组框删除", {0, 0, 368, 144}, BuildDeletePage},
    {"大小写", u"大小写", true, u"分组框大小写", {0, 0, 272, 120}, BuildCasePage},
    {"清除", u"清除", true, u"分组框清除", {0, 0, 336, 152}, BuildClearPage},
    {"插入", u"插入", true, u"分组框插入", {0, 0, 464, 80}, BuildInsertPage},
    {"增强", u"增强", true, u"分组框文件时间", {0, 48, 464, 176}, BuildEnhancedPage},
    {"媒体", u"媒体", true, u"分组框MP3标签", {1, 0, 338, 313}, BuildMediaPage},
    {"互调", u"互调", true, u"分组框互调文本", {0, 0, 440, 88}, BuildSwapPage},
    {"拼音", u"拼音", true, u"分组框汉字转拼音", {0, 0, 514, 84}, BuildPinyinPage},
    {"其他", u"其他", true, u"分组框其他", {0, 0, 403, 78}, BuildOtherPage},
    {"正则", u"正", false, u"", {}, BuildUnfinishedPage},
    {"元变量", u"元", true, u"分组框元变量", {0, 0, 448, 312}, BuildMetaVariablePage},
};

}  // namespace

// Built once, on the first call. Entries come in registry order, each carrying the registry's page
// number, so the registry and not kLines decides the order.
const std::vector<PageLayout>& PageLayouts() {
  static const std::vector<PageLayout> table = [] {
    const auto& registry = PanelTable();
    // The loop below only looks up lines for registry titles, so this length check is what stops a
    // table whose line count differs from the registry's.
    if (registry.size() != std::size(kLines)) qFatal("the window's page table and the page registry differ in length");
    std::vector<PageLayout> t;
    for (const PanelDef& def : registry) {
      const PageLine* line = nullptr;
      // The search does not stop at the first match; if two lines shared a title, the later one
      // would be used.
      for (const PageLine& l : kLines)
        if (l.title == def.title) line = &l;
      if (!line) qFatal("the window has no page %s", def.title.c_str());
      // The UTF-16 captions and box names become QStrings here; the geometry and builder are taken
      // as they stand.
      t.push_back({def.page, QString::fromUtf16(line->button), line->buttonShown, QString::fromUtf16(line->boxName),
                   line->box, line->build});
    }
    return t;
  }();
  return table;
}

}  // namespace corvanel::shell
