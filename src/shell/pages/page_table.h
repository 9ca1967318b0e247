// The window's side of the pages of 选择夹: for each page of the page registry (matched by
// title), its button in the panel strip, its main group box (whose size sets the panel
// area) and the builder that puts its controls in.
#pragma once

#include <QRect>
#include <QString>

#include <vector>

class QGroupBox;
class QWidget;

namespace corvanel::shell {

struct PageContext;

// Fills `page`; `mainBox` is the page's main group box, null when it has none.
using PageBuilder = void (*)(PageContext& context, QWidget* page, QGroupBox* mainBox);

struct PageLayout {
  int page = 0;
  QString buttonCaption;     // the text of the page's button in the panel strip
  bool buttonShown = true;   // whether that button shows
  QString boxName;           // empty: the page has no main group box
  QRect box;                 // design geometry of the main group box, page-relative
  PageBuilder build = nullptr;
};

// One entry per page of the page registry, indexed by page number. A registry page without
// a line in the window's table, or a line without its registry page, stops the program.
const std::vector<PageLayout>& PageLayouts();

}  // namespace corvanel::shell
