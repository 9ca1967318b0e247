// The pages of 选择夹, built from the window's page table (page_table.h): each page has its
// main group box (whose size sets the panel area) and a function that puts the page's
// controls in. A control's objectName is its control name, so a run reads the page's
// settings generically through the panel's binding table.
#pragma once

#include "engine/controls.h"
#include "engine/panel.h"
#include "engine/notifier.h"
#include "run/workspace.h"
#include "shell/pages/page_table.h"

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

}  // namespace corvanel::shell
