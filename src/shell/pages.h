// The pages of 选择夹, built from a table: each page has its main group box (whose size
// sets the panel area) and, once its panel exists, a function that puts the page's
// controls in. A control's objectName is its control name, so a run reads the page's
// settings generically through the panel's binding table.
#pragma once

#include "engine/controls.h"
#include "engine/panel.h"
#include "engine/notifier.h"
#include "run/workspace.h"

#include <QRect>
#include <QString>

#include <functional>
#include <string_view>
#include <vector>

class QGroupBox;
class QWidget;

namespace corvanel::shell {

class LinkLabel;

// What a page's controls may use.
struct PageContext {
  Notifier& notifier;  // on the window thread: balloons, popups, questions
  QWidget* window = nullptr;
  // Opens an address or a path for the user (the release page, a folder).
  std::function<void(const std::string& gbkTarget)> openAddress;
  // Registers a refresh of the page's example line, run by start-up.
  std::function<void(std::function<void()>)> addExampleRefresh;
  // The shared state (the list, RunState); read on the window thread only while no
  // operation runs, otherwise through runOperation.
  Workspace* workspace = nullptr;
  // The list's selected row (0-based): the current row when it is highlighted, else the
  // first highlighted row; -1 when no row is highlighted.
  std::function<int()> selectedRow;
  // Runs `work` on a worker as a long operation (refused with a balloon while another one
  // runs); false when refused.
  std::function<bool(std::function<void()>)> runOperation;
  // Tells the window that the page changed its height, so the panel area follows it.
  std::function<void()> pageResized;
};

using PageBuilder = void (*)(PageContext& context, QWidget* page, QGroupBox* mainBox);

struct PageLayout {
  int page = 0;
  QString boxName;  // empty: the page has no main group box
  QRect box;        // design geometry of the main group box, page-relative
  PageBuilder build = nullptr;  // null: the page shows only its title for now
};

// The fourteen pages, indexed by page number, as the page registry (PanelTable) gives them.
const std::vector<PageLayout>& PageLayouts();

// A control of page `page` as the page registry holds it; stops the program when the
// registry has no such control (a builder that spells a name the registry does not know).
const ControlInfo& RegistryControl(int page, std::string_view name);
// Its caption as the window shows it.
QString RegistryCaption(int page, std::string_view name);

// The release page and web site that help texts point at.
const std::string& ReleasePageAddress();
const std::string& WebSiteAddress();

// Creates page `page` as a child widget (objectName "页面N").
QWidget* BuildPage(int page, PageContext& context);

// Widget <-> settings, by control name: check boxes and radio buttons (checked), combo
// boxes (current index; items filled from the control's items when the box is empty),
// edit boxes (QLineEdit, GBK text), date boxes (QDateTimeEdit), check lists (QListWidget
// check states) and write lists (QListWidget item texts). A bound name the page lacks is a
// fault of the page builder: fatal in debug builds, a critical log message otherwise.
void ReadWidgets(const QWidget* page, PanelSettings& settings);
void WriteWidgets(QWidget* page, const PanelSettings& settings);

// A click on a group title shows that group's help balloon.
void ConnectHelp(LinkLabel* link, Notifier& notifier, Refusal (*help)());

// The builders of the pages that have their controls.
void BuildFilterPage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildReplacePage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildDeletePage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildClearPage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildInsertPage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildSwapPage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildOtherPage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildCommonPage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildCasePage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildPinyinPage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildMediaPage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildEnhancedPage(PageContext& context, QWidget* page, QGroupBox* mainBox);
void BuildMetaVariablePage(PageContext& context, QWidget* page, QGroupBox* mainBox);

}  // namespace corvanel::shell
