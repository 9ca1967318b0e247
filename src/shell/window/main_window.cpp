/*
 * Builds and runs the program's main window: a folder tree on the left, a strip of panel buttons
 * over a stacked set of option pages, and a file list below them, with menu, toolbar and status
 * bar. LayoutMainWindow places all of these by hand rather than through a layout manager. Menu
 * items and toolbar buttons send commands through startOperation to the OperationRunner, which
 * accepts one operation at a time. finishOperation and the 100 ms RefreshTick timer carry the
 * worker's progress and status text back into the widgets and refit the list columns. Checkable
 * menu items are Switches tied to settings-file keys: buildMenu must create the actions before
 * buildSwitches looks them up by caption, and RunStartup then reads the stored values. Exit goes
 * through closeEvent, exitProgram and finishExit, which stop the worker before ending the event
 * loop.
 */
#include "shell/window/main_window.h"

#include "engine/names.h"
#include "engine/panel.h"
#include "filelist/row_text.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "run/apply.h"
#include "run/panel_registry.h"
#include "run/rename_run.h"
#include "run/undo.h"
#include "run/version.h"
#include "shell/window/accessibility.h"
#include "shell/preview/background_music.h"
#include "shell/window/drop_target.h"
#include "shell/window/file_list_model.h"
#include "shell/window/list_selection.h"
#include "shell/window/operation_runner.h"
#include "shell/notify/notification_center.h"
#include "shell/pages/pages.h"
#include "shell/text.h"
#include "shell/widgets.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace corvanel::shell {

using platform::Gbk;

namespace {

// Height of the panel-button strip; the list and the pages start this far below the top of the
// tree column.
constexpr int kStripHeight = 34;
constexpr int kToolbarHeight = 28;
constexpr int kStatusHeight = 20;
constexpr int kSplitterWidth = 5;
// Tree width that eventFilter applies once, the first time the client area is wide enough to hold
// it and the splitter.
constexpr int kDesignTreeWidth = 152;

// Turns the u"..." literals used for captions, tips and settings keys into QStrings.
QString S(const char16_t* text) { return QString::fromUtf16(text); }

// Draws the window icon at run time as a 32x32 rounded square with a bold white letter; RunStartup
// reuses it for the tray icon through windowIcon().
QIcon makeWindowIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(40, 90, 200));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(20);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("C"));
  return QIcon(pixmap);
}

}  // namespace

// The settings file sits in a program folder under the user's generic config location; the result
// is the UTF-8 form of the path.
std::string MainWindow::DefaultSettingsPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return (folder + QStringLiteral("/Corvanel/Corvanel.ini")).toStdString();
}

// The construction order follows the dependencies: the notifier needs the notification center and
// the indicators, the workspace needs the notifier, and the runner needs the workspace's control.
// buildMenu must run before buildSwitches because switches find their actions by caption.
MainWindow::MainWindow(Options options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), settings_(options_.settingsPath) {
  InstallChineseTranslations();
  // The program ends through an accepted exit only (exitProgram), which first stops the
  // worker: the last window closing (a question box, the main window hidden to the tray)
  // must not end the event loop behind its back.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  setWindowTitle(QString::fromUtf8(kProgramTitle));
  setWindowIcon(makeWindowIcon());
  center_ = new NotificationCenter(this);
  music_ = new BackgroundMusic(this);
  notifier_ = std::make_unique<QtNotifier>(this, *center_, indicators_);
  ws_ = std::make_unique<Workspace>(*notifier_);
  runner_ = std::make_unique<OperationRunner>(ws_->control);
  connect(runner_.get(), &OperationRunner::finished, this, &MainWindow::finishOperation);
  // A read requested through the workspace is posted as a queued call, so ReadTreeFolderCommand
  // runs later from this window's event loop rather than inside the caller's stack.
  ws_->loadFilesCommand = [this] {
    QMetaObject::invokeMethod(this, [this] { ReadTreeFolderCommand(); }, Qt::QueuedConnection);
  };
  // Every column starts as if 100 pixels, the header's default section size, had been applied, so
  // the first applyColumnWidths resizes only columns whose byte rule differs.
  appliedWidths_.fill(100);

  buildClientArea();
  buildMenu();
  buildToolbar();
  buildSwitches();
  connectListEvents();
  connectPreview();

  NameControls(this);

  refreshTimer_.setObjectName(QStringLiteral("时钟刷新"));
  // Same interval that pauseToggled uses when it restarts the timer after a pause.
  refreshTimer_.setInterval(100);
  connect(&refreshTimer_, &QTimer::timeout, this, &MainWindow::RefreshTick);

  resize(694, 575);
}

// Runs after exitProgram as well as on any other destruction; stopWorker waits for the worker, so
// the runner is reset only when no work can still touch the workspace.
MainWindow::~MainWindow() {
  // Nothing new starts while the running operation is stopped and waited for.
  exiting_ = true;
  stopWorker();
  runner_.reset();
  // The widgets read the list and call the notifier until they are gone; both are members
  // that die before the base class deletes its children.
  delete takeCentralWidget();
  delete model_;
}

void MainWindow::buildClientArea() {
  // The filter on the client area turns each of its resizes into a LayoutMainWindow pass; see
  // eventFilter.
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("客户区"));
  setCentralWidget(client_);
  client_->installEventFilter(this);

  toolbar_ = new QToolBar(client_);
  toolbar_->setObjectName(QStringLiteral("工具条"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  // Twelve captions under their icons, tightly spaced, fit the design width.
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar_->setIconSize(QSize(16, 16));
  toolbar_->setContentsMargins(0, 0, 0, 0);
  toolbar_->layout()->setSpacing(0);
  toolbar_->layout()->setContentsMargins(1, 0, 1, 0);
  QFont small = toolbar_->font();
  small.setPixelSize(11);
  toolbar_->setFont(small);
  toolbar_->setStyleSheet(QStringLiteral("QToolButton { padding: 0px 1px; margin: 0px; }"));

  // Folders and drives only, without "." and "..": the tree never lists files.
  fsModel_ = new QFileSystemModel(this);
  fsModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  fsModel_->setRootPath(QStringLiteral("/"));
  tree_ = new QTreeView(client_);
  tree_->setObjectName(QStringLiteral("目录树"));
  tree_->setModel(fsModel_);
  tree_->setHeaderHidden(true);
  // Only column 0, the name, stays visible; the file system model's size, type and date columns
  // are hidden.
  for (int c = 1; c < fsModel_->columnCount(); ++c) tree_->hideColumn(c);
  // Rooting at the parent of "/" shows "/" itself as a top item instead of only its children.
  tree_->setRootIndex(fsModel_->index(QStringLiteral("/")).parent());
  // A narrow tree scrolls sideways instead of cutting deep folder names.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // Each folder the model finishes loading retries the pending scroll, because the target row may
  // only now exist.
  connect(fsModel_, &QFileSystemModel::directoryLoaded, this, [this] { scrollTreeToFolder(); });
  // The retry after an expansion waits one event loop turn so the view has laid out the new rows
  // before scrollTreeToFolder reads their rectangles.
  connect(tree_, &QTreeView::expanded, this, [this] { QTimer::singleShot(0, this, [this] { scrollTreeToFolder(); }); });
  // A change of the selection reads the folder; the view's own choice of a current item
  // when it gets the focus selects nothing and reads nothing.
  connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected) {
            // suppressTreeRead_ is set by SetTreeFolder, so a programmatic move of the tree does
            // not start a read of its own.
            if (suppressTreeRead_ || selected.indexes().isEmpty()) return;
            const QModelIndex current = selected.indexes().front();
            const QByteArray native = fsModel_->filePath(current).toUtf8();
            // The model's native path is UTF-8; the workspace works in GBK, so a folder whose name
            // has no GBK form cannot be read.
            auto gbk = platform::PathFromNative(std::string_view(native.constData(), static_cast<std::size_t>(native.size())));
            if (!gbk) {
              center_->TrayBalloon(Gbk("无法读入"),
                                   Gbk("所选目录的路径无法转换为 GBK 文本，没有读入任何文件。"),
                                   static_cast<int>(BalloonIcon::Warning));
              // Clearing the path makes a later read command warn that no folder is chosen instead
              // of rereading the previously selected folder.
              treePath_.clear();
              return;
            }
            treePath_ = *gbk;
            ReadTreeFolderCommand();
          });

  splitter_ = new SplitterBar(client_);
  splitter_->setObjectName(QStringLiteral("分隔条"));
  connect(splitter_, &SplitterBar::moved, this, &MainWindow::SplitterMoved);

  buildPanelStrip();

  tabs_ = new QStackedWidget(client_);
  tabs_->setObjectName(QStringLiteral("选择夹"));
  tabs_->setFrameShape(QFrame::NoFrame);
  // Callbacks the pages use: open an address, register an example refresher (RunStartup runs
  // them), read the list's selected row, queue an operation, and refit the page area after a page
  // changes size.
  PageContext context{*notifier_, this, [this](const std::string& t) { openAddress(t); },
                      [this](std::function<void()> f) { exampleRefreshers_.push_back(std::move(f)); },
                      ws_.get(),
                      [this] { return SelectedRow(list_); },
                      [this](std::function<void()> work) { return startOperation(std::move(work)); },
                      [this] { FitPanelArea(); }};
  // Stacked widget index i is the page built from PageLayouts()[i]; StartRun and FitPanelArea
  // index PanelTable and PageLayouts with tabs_->currentIndex(), and the strip buttons carry the
  // same number in their "page" property.
  for (const PageLayout& layout : PageLayouts()) tabs_->addWidget(BuildPage(layout.page, context));
  // Every page switch refits the panel area to the new page's box.
  connect(tabs_, &QStackedWidget::currentChanged, this, [this](int) { FitPanelArea(); });

  list_ = new QTableView(client_);
  list_->setObjectName(QStringLiteral("列表框"));
  // The model shows ws_->list directly; RefreshTick and the commands call Refresh after the list
  // changes.
  model_ = new FileListModel(ws_->list, this);
  // In-place editing is refused while an operation is busy, since the worker may be changing the
  // same list.
  model_->SetEditAllowed([this] { return !ws_->control.Busy(); });
  // An edit is kept only when the rename succeeds; otherwise the model keeps the old name.
  model_->SetRenameInPlace([this](int row, const std::string& name) { return RenameInPlace(*ws_, row, name).ok(); });
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setShowGrid(false);
  list_->setWordWrap(false);
  // Editing starts on a click on an already selected row or on the platform's edit key, not on a
  // double click.
  list_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  list_->verticalHeader()->hide();
  // Fixed 18-pixel rows, so long lists need no per-row size measurement.
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(18);
  list_->horizontalHeader()->setDefaultSectionSize(100);
  list_->horizontalHeader()->setHighlightSections(false);
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list_->setIconSize(QSize(16, 16));

  status_ = new PartStatusBar(client_);
  status_->setObjectName(QStringLiteral("状态条"));
  // The progress bar is a child of the status bar; LayoutMainWindow places it in part 3 and shows
  // it only while the indicators say so.
  progress_ = new QProgressBar(status_);
  progress_->setObjectName(QStringLiteral("进度条"));
  progress_->setTextVisible(false);
  progress_->hide();

  // Two busy boxes, one for reading folders and one for computing renames, each with its own pause
  // and stop buttons; LayoutMainWindow centres both over the list.
  busyRefresh_ = new BusyPictureBox(QStringLiteral("图片框刷新"), QStringLiteral("正在读入..."),
                                    QStringLiteral("超级按钮暂停1"), QStringLiteral("超级按钮停止1"),
                                    QSize(145, 32), client_);
  busyRename_ = new BusyPictureBox(QStringLiteral("图片框更名"), QStringLiteral("正在计算更名..."),
                                   QStringLiteral("超级按钮暂停"), QStringLiteral("超级按钮停止"),
                                   QSize(193, 32), client_);
  for (BusyPictureBox* box : {busyRefresh_, busyRename_}) {
    box->hide();
    // The pause button is checkable: clicked passes its new checked state, so pressing it again
    // resumes.
    connect(box->PauseButton(), &QToolButton::clicked, this, [this, box](bool on) { pauseToggled(box, on); });
    connect(box->StopButton(), &QToolButton::clicked, this, [this, box] { stopPressed(box); });
  }
  // indicators_ gets the widgets, the timer and the layout and refresh calls, so it can show or
  // hide the busy boxes and the progress bar and then relayout the window.
  indicators_.Attach({progress_, busyRename_, busyRefresh_, &refreshTimer_, [this] { LayoutMainWindow(); },
                      [this] { RefreshTick(); }});
}

void MainWindow::buildPanelStrip() {
  strip_ = new QFrame(client_);
  strip_->setObjectName(QStringLiteral("外形框超级按钮"));
  auto* row = new QHBoxLayout(strip_);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  // One button per page of the page registry; button i shows page i.
  for (const PanelDef& def : PanelTable()) {
    // Each panel definition names the page whose layout supplies its caption and visibility.
    const PageLayout& layout = PageLayouts()[static_cast<std::size_t>(def.page)];
    auto* b = new QToolButton(strip_);
    b->setObjectName(QStringLiteral("超级按钮") + QString::fromStdString(def.title));
    b->setText(layout.buttonCaption);
    b->setToolTip(QString::fromStdString(def.summary));
    b->setCheckable(true);
    // SelectPanel reads this property to choose the stacked page.
    b->setProperty("page", def.page);
    // The strip's 2-pixel top and bottom margins leave 34 - 4 = 30 pixels for the buttons.
    b->setFixedHeight(kStripHeight - 4);
    b->setMinimumWidth(36);
    b->setVisible(layout.buttonShown);
    // The click sound is tied to clicked; page switching is tied to toggled below.
    connect(b, &QToolButton::clicked, this, [this] { center_->PlayClickSound(); });
    // The page follows the button's state however it changed: a click, the keyboard or
    // an accessibility action. Unchecking the old button while another is being checked
    // leaves the pages alone.
    connect(b, &QToolButton::toggled, this, [this, b](bool on) {
      // Example: with A checked, a click on B checks B, so SelectPanel(B) runs and unchecks A; A's
      // toggled(false) then finds B checked and does nothing. A second click on a checked A
      // unchecks it, no button remains checked, and SelectPanel(A) hides the pages.
      if (on || std::none_of(panelButtons_.begin(), panelButtons_.end(),
                             [](const QToolButton* other) { return other->isChecked(); }))
        SelectPanel(b);
    });
    row->addWidget(b);
    panelButtons_.push_back(b);
  }
  row->addStretch(1);
}

// The caption is also the object name and the key in actions_, so Action and buildSwitches find
// items by their exact caption, accelerator included; a repeated caption would replace the earlier
// map entry.
QAction* MainWindow::addItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                             std::function<void()> handler) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(caption);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  // Items without a handler start disabled; the callers that pass {} and then enable the item get
  // their toggle from buildSwitches.
  if (handler) connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  else a->setEnabled(false);
  actions_[caption] = a;
  return a;
}

// Returns nullptr for an unknown caption; the callers in this file dereference the result
// directly, so their captions must match the ones registered here.
QAction* MainWindow::Action(const QString& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("超级菜单"));
  const auto key = [](const char* text) { return QKeySequence(QString::fromLatin1(text)); };

  QMenu* file = bar->addMenu(QStringLiteral("&1、文件"));
  addItem(file, QStringLiteral("&1、开始更名"), key("F2"), [this] { StartRun(RunMode::Rename); });
  addItem(file, QStringLiteral("&2、撤销更名"), key("F3"), [this] { StartUndo(); });
  addItem(file, QStringLiteral("&3、预览效果"), key("F4"), [this] { StartRun(RunMode::Preview); });
  addItem(file, QStringLiteral("&4、读入文件"), key("F5"), [this] { ReadTreeFolderCommand(); });
  file->addSeparator();
  addItem(file, QStringLiteral("&5、全部选中"), key("F6"), [this] { TickCommand(TickMode::All); });
  addItem(file, QStringLiteral("&6、全部不选"), key("F7"), [this] { TickCommand(TickMode::None); });
  addItem(file, QStringLiteral("&7、全部反选"), key("F8"), [this] { TickCommand(TickMode::Invert); });
  file->addSeparator();
  addItem(file, QStringLiteral("&8、移动文件"), key("F9"), [this] { StartFileOperation(FileOperation::Move); });
  addItem(file, QStringLiteral("&9、复制文件"), key("F10"), [this] { StartFileOperation(FileOperation::Copy); });
  addItem(file, QStringLiteral("&1、删除文件"), key("F11"), [this] { StartFileOperation(FileOperation::Delete); });
  addItem(file, QStringLiteral("&2、创建快捷"), key("F12"), [this] { StartFileOperation(FileOperation::Shortcut); });
  addItem(file, QStringLiteral("&3、打开文件"), key("Ctrl+A"), [this] { StartFileOperation(FileOperation::Open); });
  addItem(file, QStringLiteral("&4、定位文件"), key("Ctrl+B"), [this] { StartFileOperation(FileOperation::Locate); });
  addItem(file, QStringLiteral("&5、定位上级"), key("Ctrl+C"), [this] { StartFileOperation(FileOperation::LocateParent); });

  QMenu* view = bar->addMenu(QStringLiteral("&2、查看"));
  // Checkable switch items: buildSwitches connects their triggered signal and stores their state
  // in the settings file.
  addItem(view, QStringLiteral("&1、显示工具条"), key("Ctrl+D"), {})->setEnabled(true);
  addItem(view, QStringLiteral("&2、显示状态条"), key("Ctrl+E"), {})->setEnabled(true);
  addItem(view, QStringLiteral("&3、保持前端"), key("Ctrl+F"), {})->setEnabled(true);
  addItem(view, QStringLiteral("&4、自动列宽"), key("Ctrl+G"), [this] { AutoSizeColumnsCommand(); });
  addItem(view, QStringLiteral("&5、自动排序"), key("Ctrl+H"), [this] { SortByColumn(0); });
  QMenu* find = view->addMenu(QStringLiteral("&6、查找定位"));
  addItem(find, QStringLiteral("&1、查找..."), key("Ctrl+F2"), [this] { ToggleFindWindow(); });
  addItem(find, QStringLiteral("&2、查找下一个"), key("Ctrl+F3"), [this] { FindNextCommand(); });
  QMenu* skins = view->addMenu(QStringLiteral("&7、特效菜单"));
  auto* skinGroup = new QActionGroup(this);
  // Six menu skins; the action group keeps one ticked, and choosing one replaces the menu bar's
  // style sheet as a whole. The choice is not written to the settings file.
  const char16_t* skinNames[] = {u"&1、蓝色", u"&2、灰色", u"&3、雅绿", u"&4、粉红", u"&5、青春", u"&6、古朴"};
  const char* skinColours[][2] = {{"#dbe8fb", "#2a5db0"}, {"#e6e6e6", "#5a5a5a"}, {"#e0f2e3", "#2e7d4f"},
                                  {"#fbe3ee", "#c2457a"}, {"#fff3d6", "#e08a00"}, {"#efe6d8", "#7a5a33"}};
  for (int k = 0; k < 6; ++k) {
    const QString style = QStringLiteral("QMenuBar, QMenu { background: %1; } QMenuBar::item:selected, "
                                         "QMenu::item:selected { background: %2; color: white; }")
                              .arg(QString::fromLatin1(skinColours[k][0]), QString::fromLatin1(skinColours[k][1]));
    // The style sheet text is captured by value, so each item keeps its own colours.
    QAction* a = addItem(skins, S(skinNames[k]), {}, [this, style] { menuBar()->setStyleSheet(style); });
    a->setCheckable(true);
    skinGroup->addAction(a);
  }

  QMenu* more = bar->addMenu(QStringLiteral("&4、增强"));
  QMenu* music = more->addMenu(QStringLiteral("&1、背景音乐"));
  addItem(music, QStringLiteral("&1、禁止播放"), key("Ctrl+N"), {})->setEnabled(true);
  QMenu* preview = more->addMenu(QStringLiteral("&2、即时预览"));
  addItem(preview, QStringLiteral("&1、图像预览"), key("Ctrl+O"), {})->setEnabled(true);
  addItem(preview, QStringLiteral("&2、音乐预览"), key("Ctrl+P"), {})->setEnabled(true);
  addItem(preview, QStringLiteral("&3、文本预览"), key("Ctrl+Q"), {})->setEnabled(true);
  addItem(more, QStringLiteral("&3、退出询问"), key("Ctrl+R"), {})->setEnabled(true);
  QMenu* power = more->addMenu(QStringLiteral("&4、关闭系统"));
  addItem(power, QStringLiteral("&1、关机"), key("Ctrl+F1"), [this] { SystemAction(1); });
  addItem(power, QStringLiteral("&2、重启"), key("Ctrl+Shift+F2"), [this] { SystemAction(2); });
  addItem(power, QStringLiteral("&3、注销"), key("Ctrl+Shift+F3"), [this] { SystemAction(3); });
  addItem(power, QStringLiteral("&4、休眠"), key("Ctrl+F5"), [this] { SystemAction(4); });
  addItem(power, QStringLiteral("&5、冬眠"), key("Ctrl+Shift+F5"), [this] { SystemAction(5); });
  addItem(power, QStringLiteral("&6、沉默"), key("Ctrl+F6"), {})->setEnabled(true);
  addItem(power, QStringLiteral("&7、说明"), key("Ctrl+F7"), [this] { ShowPowerHelp(); });
  addItem(more, QStringLiteral("&5、提取歌词..."), key("Ctrl+F8"), [this] { ExportLyrics(); });
  QMenu* input = more->addMenu(QStringLiteral("&6、输入清空"));
  addItem(input, QStringLiteral("&1、拖放文件前清空"), key("Ctrl+F9"), {})->setEnabled(true);
  addItem(input, QStringLiteral("&2、读入文件前清空"), key("Ctrl+F10"), {})->setEnabled(true);
  addItem(input, QStringLiteral("&3、立即清空列表项"), {}, [this] { ClearListCommand(); });
  QMenu* shellMenu = more->addMenu(QStringLiteral("&7、右键启动"));
  addItem(shellMenu, QStringLiteral("&1、添加"), key("Ctrl+F11"), [this] { AddContextMenu(); });
  addItem(shellMenu, QStringLiteral("&2、删除"), key("Ctrl+F12"), [this] { RemoveContextMenu(); });

  helpMenu_ = bar->addMenu(QStringLiteral("&5、帮助"));
  // The about text is converted to GBK once, on first use, and kept in a static.
  addItem(helpMenu_, QStringLiteral("&2、关于信息"), key("Shift+F2"), [this] {
    static const std::string about = Gbk(
        "Corvanel 是一款面向文件和文件夹的批量更名工具。\r\n"
        "它提供常用、替换、删除、大小写、清除、插入、增强、媒体、互调、拼音、其他共十一个更名板块，"
        "可在更名前预览效果，并可撤销最近一次更名。\r\n\r\n程序开发：Quenby工作室");
    notifier_->ShowMessageBox(about, kMbOkInformation, {});
  });
  addItem(helpMenu_, QStringLiteral("&3、去发布页"), key("Shift+F3"), [this] { openAddress(ReleasePageAddress()); });
  addItem(helpMenu_, QStringLiteral("&4、访问官网"), key("Shift+F4"), [this] { openAddress(WebSiteAddress()); });
  addItem(helpMenu_, QStringLiteral("&5、反馈信息"), key("Shift+F5"), [this] {
    static const std::string title = Gbk("欢迎反馈信息");
    static const std::string text =
        Gbk("欢迎您把使用中遇到的问题和改进建议告诉我们。\r\n\r\n >>> 点击进入发布页留言");
    notifier_->InfoPopup(title, text, ReleasePageAddress(), {});
  });
  addItem(helpMenu_, QStringLiteral("&6、检查更新"), key("Shift+F6"), [this] { CheckForUpdate(true); });
  addItem(helpMenu_, QStringLiteral("&7、捐助软件"), key("Shift+F7"), {});
  addItem(helpMenu_, QStringLiteral("&8、捐助名单"), key("Shift+F8"), {});
  // Exit from the menu or the tray goes through close(), so closeEvent and the exit question
  // apply.
  addItem(helpMenu_, QStringLiteral("&9、退出程序"), key("Shift+F9"), [this] { close(); });
  // The list menu's entry is hidden, so it never shows in Help or in the tray menu, which is
  // helpMenu_ itself; its actions stay reachable by caption through Action.
  QMenu* listMenu = helpMenu_->addMenu(QStringLiteral("列表框菜单"));
  listMenu->menuAction()->setVisible(false);
  addItem(listMenu, QStringLiteral("&1、全部选中"), {}, [this] { TickListBoxItems(TickMode::All); });
  addItem(listMenu, QStringLiteral("&2、全部不选"), {}, [this] { TickListBoxItems(TickMode::None); });
  addItem(listMenu, QStringLiteral("&3、全部反选"), {}, [this] { TickListBoxItems(TickMode::Invert); });
}

void MainWindow::buildToolbar() {
  struct Item {
    const char16_t* caption;
    const char16_t* tip;
    QStyle::StandardPixmap icon;
    std::function<void()> command;
  };
  // An entry with a null caption stands for a separator.
  const std::vector<Item> items = {
      {u"开始更名", u"正式开始依据已经设置的更名参数进行批量物理更名。", QStyle::SP_DialogApplyButton,
       [this] { StartRun(RunMode::Rename); }},
      {u"撤销更名", u"撤销上次的批量物理更名，还原到更名前的状态。", QStyle::SP_ArrowBack, [this] { StartUndo(); }},
      {u"预览效果", u"预览效果能够看到正式更名后的实际物理效果。", QStyle::SP_FileDialogContentsView,
       [this] { StartRun(RunMode::Preview); }},
      {u"读入文件", u"读入左边目录树中选中的目录内的文件和文件夹。", QStyle::SP_DirOpenIcon,
       [this] { ReadTreeFolderCommand(); }},
      {nullptr, nullptr, QStyle::SP_CustomBase, {}},
      {u"全部选中", u"全部选中文件列表里的所有项目。选中的项目才参与更名操作。", QStyle::SP_DialogYesButton,
       [this] { TickCommand(TickMode::All); }},
      {u"全部不选", u"全部不选文件列表里的所有项目。未选中的项目不能参与更名操作。", QStyle::SP_DialogNoButton,
       [this] { TickCommand(TickMode::None); }},
      {u"全部反选", u"全部反选文件列表里的所有项目。", QStyle::SP_BrowserReload,
       [this] { TickCommand(TickMode::Invert); }},
      {nullptr, nullptr, QStyle::SP_CustomBase, {}},
      {u"移动文件", u"将当前被选中的项目移动到其他目录。", QStyle::SP_FileDialogToParent,
       [this] { StartFileOperation(FileOperation::Move); }},
      {u"复制文件", u"将当前被选中的项目复制到其他目录。", QStyle::SP_FileDialogNewFolder,
       [this] { StartFileOperation(FileOperation::Copy); }},
      {u"删除文件", u"将当前被选中的项目对应的文件予以实际删除。", QStyle::SP_TrashIcon,
       [this] { StartFileOperation(FileOperation::Delete); }},
      {u"自动列宽", u"自动对列表框进行宽度调节，以达最合适宽度范围。", QStyle::SP_FileDialogDetailedView,
       [this] { AutoSizeColumnsCommand(); }},
      {nullptr, nullptr, QStyle::SP_CustomBase, {}},
      {u"退出程序", u"退出本软件。这将终止批量更名的应用。", QStyle::SP_DialogCloseButton, [this] { close(); }},
  };
  int number = 0;
  for (const Item& item : items) {
    // Separators take a number too, so the object names count them: 读入文件 is 工具条3, the first
    // separator 工具条4, and 全部选中 工具条5.
    QAction* a = item.caption ? toolbar_->addAction(style()->standardIcon(item.icon), S(item.caption))
                              : toolbar_->addSeparator();
    a->setObjectName(QStringLiteral("工具条%1").arg(number++));
    if (!item.caption) continue;
    a->setToolTip(S(item.tip));
    // The click sound comes first, also when the command then refuses.
    if (item.command)
      connect(a, &QAction::triggered, this, [this, command = item.command] {
        center_->PlayClickSound();
        command();
      });
    else a->setEnabled(false);
  }
  // Each button as wide as its caption and a little air, so that all twelve fit the design
  // width.
  const QFontMetrics metrics(toolbar_->font());
  for (QAction* a : toolbar_->actions()) {
    if (a->isSeparator()) continue;
    if (QWidget* button = toolbar_->widgetForAction(a))
      button->setFixedWidth(std::max(toolbar_->iconSize().width(), metrics.horizontalAdvance(a->text())) + 6);
  }
  // At least 28 pixels, more if the style's toolbar needs more for icon and caption.
  toolbarHeight_ = std::max(kToolbarHeight, toolbar_->sizeHint().height());
}

void MainWindow::buildSwitches() {
  const auto add = [this](const char16_t* item, const char16_t* section, const char16_t* key,
                          const char16_t* defaultValue, Switch::Rule rule, bool opposite,
                          std::function<void(bool)> apply) {
    // Each switch records its settings section, key, default text and tick rule, and whether the
    // file stores the opposite of the tick, together with the action it found by caption.
    Switch s{S(section), S(key), S(defaultValue), rule, opposite, Action(S(item)), std::move(apply)};
    s.action->setCheckable(true);
    // The handler captures the index rather than a reference, because later push_back calls may
    // reallocate switches_ and move the element.
    const std::size_t index = switches_.size();
    connect(s.action, &QAction::triggered, this, [this, index](bool ticked) {
      const Switch& sw = switches_[index];
      if (sw.apply) sw.apply(ticked);
      // Every click writes at once; with storesOpposite, a ticked item writes false, so ticking 沉默
      // stores false under 是否提示.
      settings_.WriteString(GbkOf(sw.section), GbkOf(sw.key),
                            platform::SettingsFile::BoolText(sw.storesOpposite ? !ticked : ticked));
    });
    switches_.push_back(std::move(s));
  };
  using R = Switch::Rule;
  add(u"&2、显示状态条", u"状态条", u"是否显示", u"真", R::TickUnlessFalse, false, [this](bool on) {
    status_->setVisible(on);
    LayoutMainWindow();
  });
  add(u"&1、显示工具条", u"工具条", u"是否显示", u"真", R::TickUnlessFalse, false, [this](bool on) {
    toolbar_->setVisible(on);
    LayoutMainWindow();
  });
  add(u"&3、保持前端", u"保持前端", u"是否保持", u"真", R::TickIfTrue, false, [this](bool on) { setKeepOnTop(on); });
  add(u"&1、禁止播放", u"背景音乐", u"是否播放", u"假", R::TickIfTrue, false,
      [this](bool off) { music_->SetPlayCount(off ? 2 : 0); });
  add(u"&1、图像预览", u"即时预览", u"图像预览", u"真", R::TickUnlessFalse, false, {});
  add(u"&2、音乐预览", u"即时预览", u"音乐预览", u"真", R::TickUnlessFalse, false, {});
  add(u"&3、文本预览", u"即时预览", u"文本预览", u"真", R::TickUnlessFalse, false, {});
  // An empty default under TickIfTrue leaves the item unticked until the file holds the true text.
  add(u"&3、退出询问", u"程序操作", u"关闭询问", u"", R::TickIfTrue, false, {});
  // With no stored value the default true gives no tick under TickIfFalse; after the user ticks
  // it, false is stored, and reading false ticks it again at the next start.
  add(u"&6、沉默", u"关闭系统", u"是否提示", u"真", R::TickIfFalse, true, {});
  add(u"&1、拖放文件前清空", u"输入文件", u"拖放前清空", u"", R::TickIfTrue, false, {});
  add(u"&2、读入文件前清空", u"输入文件", u"读入前清空", u"真", R::TickUnlessFalse, false, {});
  // The design ticks, before any settings are read.
  for (const char16_t* item : {u"&1、显示工具条", u"&2、显示状态条", u"&1、图像预览", u"&2、音乐预览",
                               u"&3、文本预览", u"&2、读入文件前清空"})
    Action(S(item))->setChecked(true);
}

// Called once after construction; the numbered steps run in order, and the last one reads the
// start folder only after the switches, the tray and the pages are ready.
void MainWindow::RunStartup(const std::string& nativeStartPath) {
  // 1. The start path.
  std::string startPath;
  if (!nativeStartPath.empty()) {
    // A start path with no GBK form only warns; startPath stays empty, so step 11 reads nothing
    // while the other steps still run.
    if (auto gbk = platform::PathFromNative(nativeStartPath)) startPath = *gbk;
    else
      center_->TrayBalloon(Gbk("无法读入"), Gbk("启动路径无法转换为 GBK 文本，没有读入任何文件。"),
                           static_cast<int>(BalloonIcon::Warning));
  }

  // 2. The switches, in the order of the key table.
  for (Switch& s : switches_) {
    const std::string value =
        settings_.ReadString(GbkOf(s.section), GbkOf(s.key), GbkOf(s.defaultValue));
    bool tick = false;
    switch (s.rule) {
      // An absent key with the default true, or an empty stored value, both tick here; only the
      // exact false text leaves the item unticked.
      case Switch::TickUnlessFalse: tick = value != platform::SettingsFile::FalseText(); break;
      case Switch::TickIfTrue: tick = value == platform::SettingsFile::TrueText(); break;
      case Switch::TickIfFalse: tick = value == platform::SettingsFile::FalseText(); break;
    }
    s.action->setChecked(tick);
    // The stored state is applied without being written back, for example hiding the toolbar.
    if (s.apply) s.apply(tick);
  }

  // 3. Tray icon, with the help menu as its menu.
  center_->InstallTrayIcon(windowIcon());
  center_->SetTrayMenu(helpMenu_);

  // 4. The ready balloon.
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  center_->TrayBalloon(Gbk("已经就绪"),
                       Gbk("程序已处于就绪状态。您可开始更名之旅啦！\r\nQuenby工作室 ") + GbkOf(now),
                       static_cast<int>(BalloonIcon::Information));

  // 5. The list accepts drops.
  RegisterDropTarget(
      list_->viewport(),
      [this](const std::string& folder, const std::string& name, int length, int count) {
        acceptDrop(folder, name, length, count);
      },
      [this](const QStringList&) {
        center_->TrayBalloon(Gbk("无法读入"),
                             Gbk("部分拖放的路径无法转换为 GBK 文本，这些路径没有读入。"),
                             static_cast<int>(BalloonIcon::Warning));
      });

  // 7. Run mode and state.
  ws_->run.mode = RunMode::Rename;
  ws_->control.SetState(RunState::Stopped);

  // 8, 9. Redraw and select the filter panel.
  update();
  // Checking the button usually selects the page through its toggled signal; the explicit call
  // also covers a button that was already checked, where no toggled signal comes.
  panelButtons_[kPageFilter]->setChecked(true);
  SelectPanel(panelButtons_[kPageFilter]);

  // 10. Example lines.
  for (const auto& refresh : exampleRefreshers_) refresh();

  // 11. The start path's folder.
  if (startPath.empty()) return;
  // A path whose attributes cannot be read falls back to kAttrInvalid.
  const std::uint32_t attributes = platform::ReadAttributes(startPath).value_or(platform::kAttrInvalid);
  if (!(attributes & platform::kAttrDirectory)) {
    // A file: its folder. A relative path that is no folder gives nothing.
    if (startPath.front() != '/') return;
    // A file's folder keeps its trailing slash: "/a/b/c.txt" has its last '/' at 4 and becomes
    // "/a/b/".
    if (startPath.back() != '/') startPath = startPath.substr(0, startPath.rfind('/') + 1);
  }
  // A folder named relative to the working folder is read as its absolute path.
  if (startPath.front() != '/') {
    auto native = platform::NativePath(startPath);
    auto absolute = native ? platform::AbsolutePathFromNative(*native) : std::nullopt;
    if (!absolute) return;
    startPath = *absolute;
  }
  // The tree moves only when the path has a native form; the read uses the GBK start path either
  // way.
  if (auto native = platform::NativePath(startPath)) SetTreeFolder(QString::fromStdString(*native));
  treePath_ = startPath;
  ReadTreeFolderCommand();
}

// Sets treePath_ even when the folder is not yet in the model, so a read still finds it; the tree
// selection is moved with reading suppressed, because the caller decides when to read.
void MainWindow::SetTreeFolder(const QString& nativePath) {
  const QModelIndex index = fsModel_->index(nativePath);
  const QByteArray bytes = nativePath.toUtf8();
  if (auto gbk = platform::PathFromNative(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
    treePath_ = *gbk;
  if (!index.isValid()) return;
  suppressTreeRead_ = true;
  tree_->setCurrentIndex(index);
  suppressTreeRead_ = false;
  // Kept so the scroll can be retried as the model loads the folders above it.
  scrollTreeTo_ = nativePath;
  scrollTreeToFolder();
}

void MainWindow::scrollTreeToFolder() {
  // The file system model fills its folders on its own thread; the folder's row has its
  // place only once its parent's entries are in, so this runs again as folders load.
  if (scrollTreeTo_.isEmpty()) return;
  const QModelIndex index = fsModel_->index(scrollTreeTo_);
  if (!index.isValid()) return;
  tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  // A deep folder's name starts far to the right in a narrow tree: show its start.
  const QRect item = tree_->visualRect(index);
  if (item.isValid()) {
    QScrollBar* bar = tree_->horizontalScrollBar();
    // The bar moves by the item's x less one indentation step: with the bar at 0, an item at x 300
    // and 20 pixels of indentation, it moves to 280.
    bar->setValue(bar->value() + item.x() - tree_->indentation());
  }
}

// The tree and splitter keep their x and width from SplitterMoved and the tabs their size from
// FitPanelArea; this fills in heights and tops. Example: client height 500 with toolbar 28 and
// status shown gives a column height of 500 - 20 - 28 = 452.
void MainWindow::LayoutMainWindow() {
  const int clientWidth = client_->width();
  const int clientHeight = client_->height();
  const bool toolbarShown = !toolbar_->isHidden();
  const bool statusShown = !status_->isHidden();
  const bool tabsShown = !tabs_->isHidden();

  toolbar_->setGeometry(0, 0, clientWidth, toolbarHeight_);
  const int top = toolbarShown ? toolbarHeight_ : 0;
  const int height = clientHeight - (statusShown ? kStatusHeight : 0) - top;
  tree_->setGeometry(tree_->x(), top, tree_->width(), height);
  splitter_->setGeometry(splitter_->x(), top, kSplitterWidth, height);
  strip_->setGeometry(strip_->x(), top, strip_->width(), kStripHeight);
  if (tabsShown) tabs_->move(tabs_->x(), top + kStripHeight);
  const int listTop = tabsShown ? tabs_->y() + tabs_->height() : top + kStripHeight;
  // Below the strip and the shown pages the list gets what is left, never a negative height.
  const int listHeight = height - kStripHeight - (tabsShown ? tabs_->height() : 0);
  const int listWidth = clientWidth - list_->x();
  list_->setGeometry(list_->x(), listTop, listWidth, std::max(0, listHeight));
  // The strip always spans the same width as the list under it.
  strip_->resize(listWidth, kStripHeight);

  status_->setGeometry(0, clientHeight - kStatusHeight, clientWidth, kStatusHeight);
  const QRect part = status_->PartRect(3);
  progress_->setGeometry(part.adjusted(2, 2, -2, -2));
  // Shown for the whole operation that showed it, paused or resumed included: hiding it
  // whenever a layout pass meets a state other than running would lose the progress of an
  // operation that is still going on after a pause.
  progress_->setVisible(indicators_.ProgressShown());

  for (BusyPictureBox* box : {busyRefresh_, busyRename_}) {
    // Each busy box sits centred over the list, 10 pixels above the middle, and is raised over it.
    box->move(list_->x() + list_->width() / 2 - box->width() / 2,
              list_->y() + list_->height() / 2 - box->height() / 2 - 10);
    box->raise();
  }
}

void MainWindow::SelectPanel(QToolButton* button) {
  if (!button->isChecked()) {
    tabs_->hide();
    LayoutMainWindow();
    return;
  }
  for (QToolButton* other : panelButtons_)
    if (other != button) other->setChecked(false);
  const int page = button->property("page").toInt();
  // Changing the index fires currentChanged, which refits the area; an unchanged index fires
  // nothing, so the refit is called directly.
  if (tabs_->currentIndex() != page) tabs_->setCurrentIndex(page);  // fits the area
  else FitPanelArea();
  tabs_->show();
  LayoutMainWindow();
}

// Sizes the stacked widget to reach the right and bottom edges of the page's named box, so the
// list below gets the rest of the height. An invalid page, an empty box name or a missing box
// leaves the size unchanged.
void MainWindow::FitPanelArea() {
  const int page = tabs_->currentIndex();
  if (page < 0 || page >= static_cast<int>(PageLayouts().size())) return;
  const PageLayout& layout = PageLayouts()[static_cast<std::size_t>(page)];
  if (layout.boxName.isEmpty()) return;
  const QWidget* box = tabs_->widget(page)->findChild<QWidget*>(layout.boxName);
  if (!box) return;
  tabs_->resize(box->x() + box->width(), box->y() + box->height());
  // A hidden page area takes no room in the layout, so no relayout is needed then.
  if (!tabs_->isHidden()) LayoutMainWindow();
}

// Example: with a client 694 pixels wide, x = 800 is clamped to 689 so the splitter stays inside;
// the tree takes x pixels and the list and strip start after the splitter.
void MainWindow::SplitterMoved(int x) {
  x = std::clamp(x, 0, std::max(0, client_->width() - kSplitterWidth));
  tree_->setGeometry(0, tree_->y(), x, tree_->height());
  splitter_->move(x, splitter_->y());
  const int left = x + kSplitterWidth;
  const int width = std::max(0, client_->width() - left);
  list_->setGeometry(left, list_->y(), width, list_->height());
  strip_->setGeometry(left, strip_->y(), width, strip_->height());
  tabs_->move(left, tabs_->y());
}

// Installs once per process and needs an existing application object; the translator is parented
// to the application, which then owns it, and is deleted when Qt's zh_CN qtbase file is not found.
void InstallChineseTranslations() {
  static bool installed = false;
  if (installed || !QCoreApplication::instance()) return;
  installed = true;
  // Qt's own texts (the standard buttons 是/否, 确定/取消, the context menus of the edits).
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

// Example: the design tree width applies on the first resize that makes the client area wider than
// 152 + 5 = 157 pixels; earlier and later resizes only relayout.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    // The design's left edges need the client area's real width, which it has only once
    // the window has laid itself out.
    if (!designApplied_ && client_->width() > kDesignTreeWidth + kSplitterWidth) {
      designApplied_ = true;
      SplitterMoved(kDesignTreeWidth);
    }
    LayoutMainWindow();
  }
  // The base result is returned, so the resize event still reaches the client area.
  return QMainWindow::eventFilter(watched, event);
}

// The hint balloon comes before the question; the tray icon is removed only when the exit goes
// ahead.
bool MainWindow::ConfirmExit() {
  if (Action(QStringLiteral("&3、退出询问"))->isChecked()) {
    center_->TrayBalloon(Gbk("关闭询问"),
                         Gbk("您可以单击菜单[其他]-[关闭询问]\r\n来决定下次关闭时是否询问。"),
                         static_cast<int>(BalloonIcon::Information));
    const int answer = center_->ShowMessageBox(
        Gbk("您确定要退出程序吗?\r\n退出之后您将无法再应用更名功能。"), kMbYesNoQuestion, {});
    if (answer != kIdYes) return false;
  }
  center_->RemoveTrayIcon();
  return true;
}

// Once an exit is accepted, a further close is accepted without asking again.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (exiting_) {
    event->accept();
    return;
  }
  if (!ConfirmExit()) {
    event->ignore();
    return;
  }
  event->accept();
  exitProgram();
}

void MainWindow::exitProgram() {
  // Nothing may hold the program back once the exit is accepted: a running operation
  // stops as with 停止, a worker's question is answered Cancel (or No), the popup, the
  // balloon and every open message box go away, and the tune stops.
  exiting_ = true;
  notifier_->SetClosing();
  // Stop only asks the operation to end; finishExit waits for it through stopWorker.
  runner_->Stop();
  music_->SetPlayCount(2);
  center_->Shutdown();
  hide();
  finishExit();
}

void MainWindow::finishExit() {
  // A message box still open holds its own event loop further up the stack; it returns
  // once this handler has returned, and the exit goes on then.
  if (center_->MessageBoxOpen()) {
    center_->Shutdown();
    // Retries every 10 ms until the last message box has returned.
    QTimer::singleShot(10, this, [this] { finishExit(); });
    return;
  }
  stopWorker();
  // Also when the window was hidden to the tray and the close came from the tray's menu.
  // exit() cannot be refused by another window's close handler, as quit() can.
  if (options_.endProgram) options_.endProgram();
  else QCoreApplication::exit(0);
}

// Changing a window flag hides a visible window in Qt, so it is shown again; an unchanged state
// returns early and avoids that flicker.
void MainWindow::setKeepOnTop(bool on) {
  if (KeepOnTop() == on) return;
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (shown) show();
}

int MainWindow::BackgroundPlayCount() const { return music_->PlayCount(); }

bool MainWindow::KeepOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void MainWindow::openAddress(const std::string& gbkTarget) {
  center_->OpenAddress(gbkTarget);
}

// --- Operations -----------------------------------------------------------------------

bool MainWindow::startOperation(std::function<void()> work) {
  // Once the exit is accepted nothing new starts, whatever is still queued.
  if (exiting_) return false;
  // The switches are read before the work is queued, while no operation can be reading them.
  const bool clearBeforeDrop = Action(QStringLiteral("&1、拖放文件前清空"))->isChecked();
  const bool clearBeforeRead = Action(QStringLiteral("&2、读入文件前清空"))->isChecked();
  // The switch values are copied into the workspace on the worker, just before the work, so the
  // work sees the state at the moment it was queued.
  if (!runner_->Start([this, clearBeforeDrop, clearBeforeRead, work = std::move(work)] {
        ws_->clearBeforeDrop = clearBeforeDrop;
        ws_->clearBeforeRead = clearBeforeRead;
        work();
      })) {
    center_->TrayBalloon(Gbk("操作错误"), Gbk("另一项操作正在进行，请等待其完成或停止它。"),
                         static_cast<int>(BalloonIcon::Warning));
    return false;
  }
  return true;
}

// Connected to the runner's finished signal; one last refresh picks up the final progress and
// status text.
void MainWindow::finishOperation() {
  RefreshTick();
  // Operations end by sizing the columns; texts that changed at an unchanged byte length
  // (a preview's new names) are measured again.
  if (ws_->list.Version() != fittedVersion_) applyColumnWidths(true);
  Q_EMIT operationFinished();
}

// SetClosing comes first, so a worker waiting on a question gets its answer and StopAndWait can
// return.
void MainWindow::stopWorker() {
  notifier_->SetClosing();
  runner_->StopAndWait();
}

// The page's settings are read from its widgets here, before queuing; the shared pointer keeps
// them alive for the worker, and pages without makeSettings pass null.
void MainWindow::StartRun(RunMode mode) {
  const int page = tabs_->currentIndex();
  const PanelDef& def = PanelTable()[static_cast<std::size_t>(page)];
  std::shared_ptr<PanelSettings> settings;
  if (def.makeSettings) {
    settings = def.makeSettings();
    ReadWidgets(tabs_->widget(page), *settings);
  }
  startOperation([this, mode, page, settings] { ExecuteRun(*ws_, mode, page, settings.get()); });
}

void MainWindow::StartUndo() {
  // Version 2 unless the version-1 radio button exists on some page and is checked.
  int tagVersion = 2;
  if (auto* v1 = tabs_->findChild<QRadioButton*>(QStringLiteral("单选框标签版本1")); v1 && v1->isChecked())
    tagVersion = 1;
  startOperation([this, tagVersion] { UndoLastRun(*ws_, tagVersion); });
}

// Reads the filter page's current widgets whichever page is shown, so reads and drops always use
// the filter as it stands.
FilterSettings MainWindow::filterSnapshot() const {
  auto settings = PanelTable()[kPageFilter].makeSettings();
  ReadWidgets(tabs_->widget(kPageFilter), *settings);
  return *settings->As<FilterSettings>();
}

void MainWindow::ReadTreeFolderCommand() {
  if (treePath_.empty()) {
    center_->TrayBalloon(Gbk("尚未选择目录"), Gbk("请先在左边的目录树中选择要读入的目录。"),
                         static_cast<int>(BalloonIcon::Warning));
    return;
  }
  // The path is copied so a later tree click does not change the queued read.
  const std::string path = treePath_;
  const FilterSettings filter = filterSnapshot();
  // A folder that does not exist reads as an empty one (the summary says 0 files); the
  // warning naming it comes last, so it is the balloon the user sees.
  const bool missing = !platform::IsFolder(path);
  startOperation([this, path, filter, missing] {
    ReadTreeFolder(*ws_, path, filter);
    if (missing)
      ws_->notifier.TrayBalloon(Gbk("目录不存在"), Gbk("没有找到要读入的目录：\r\n") + path,
                                BalloonIcon::Warning);
  });
}

// Gathers each dropped path until count have arrived; with count 3 the first two calls only store,
// and the third starts one operation for all three. The reported length is not used; it is
// recomputed per path as the byte size of folder plus name.
void MainWindow::acceptDrop(const std::string& folder, const std::string& name, int, int count) {
  dropped_.emplace_back(folder, name);
  if (static_cast<int>(dropped_.size()) < count) return;
  // A moved-from vector has no guaranteed contents, so it is cleared to start the next drop empty.
  auto paths = std::move(dropped_);
  dropped_.clear();
  // The drop is loaded on a worker, so a large one does not hold up the window.
  const FilterSettings filter = filterSnapshot();
  startOperation([this, paths = std::move(paths), filter] {
    PendingDrop pending;
    const int total = static_cast<int>(paths.size());
    for (const auto& [f, n] : paths)
      AcceptDroppedPath(*ws_, pending, filter, f, n, static_cast<int>(f.size() + n.size()), total);
  });
}

// Ticking runs as an operation, so it waits its turn behind any running work instead of changing
// the list under it.
void MainWindow::TickCommand(TickMode mode) {
  startOperation([this, mode] { TickRows(ws_->list, mode); });
}

// Runs directly on this thread, then measures every column, because the byte rule alone may leave
// the rendered text wider.
void MainWindow::AutoSizeColumnsCommand() {
  AutoSizeColumns(ws_->list);
  model_->Refresh();
  applyColumnWidths(true);
}

void MainWindow::ClearListCommand() {
  ws_->list.Clear();
  model_->Refresh();
}

// While paused the timer stops, so the widgets are not refreshed; resuming restarts it at the
// usual 100 ms.
void MainWindow::pauseToggled(BusyPictureBox* box, bool paused) {
  runner_->SetPaused(paused);
  box->SetAnimating(!paused);
  if (paused) refreshTimer_.stop();
  else refreshTimer_.start(100);
}

// The box hides at once; the runner's finished signal still arrives later and runs
// finishOperation.
void MainWindow::stopPressed(BusyPictureBox* box) {
  runner_->Stop();
  box->hide();
}

// --- Refresh and indicators -------------------------------------------------------------

void MainWindow::RefreshTick() {
  // The worker's current row can pass the bar's maximum, so it is clamped before being set.
  if (indicators_.ProgressShown()) progress_->setValue(std::min(ws_->control.CurrentRow(), progress_->maximum()));
  std::string text;
  // The status part changes only when the notifier has new text waiting.
  if (notifier_->TakeStatusText(text)) {
    statusText_ = text;
    status_->SetPartText(3, FromGbk(text));
  }
  model_->Refresh();
  applyColumnWidths();
}

void MainWindow::applyColumnWidths(bool measureAll) {
  // The byte rule gives each column its least width; the font decides the rest. Only the
  // few longest texts of a column (by bytes) are measured, so this stays cheap however
  // long the list is.
  QHeaderView* header = list_->horizontalHeader();
  for (int c = 0; c < kColumnCount; ++c) {
    const int rule = ws_->list.ColumnWidth(c);
    const auto i = static_cast<std::size_t>(c);
    // Unless measureAll, a column whose byte rule is unchanged keeps its width, so timer ticks
    // cost nothing for quiet columns.
    if (rule == appliedWidths_[i] && !measureAll) continue;
    appliedWidths_[i] = rule;
    // Example: a byte rule of 80 with a measured 120 gives 120; a measured 60 gives 80.
    const int width = std::max(rule, measuredColumnWidth(c));
    if (header->sectionSize(c) != width) header->resizeSection(c, width);
  }
  // finishOperation compares this version to decide whether the operation changed texts that need
  // measuring again.
  fittedVersion_ = ws_->list.Version();
}

// Measures the header title and the widest rows by the list's own delegate, so the column fits the
// text as it is drawn. Example: a header margin metric of 4 gives 2 * (4 + 4) = 16 pixels of
// padding around the title.
int MainWindow::measuredColumnWidth(int column) const {
  const QString title = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const int margin = 2 * (list_->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4);
  int width = list_->horizontalHeader()->fontMetrics().horizontalAdvance(title) + margin;
  // The style option is built like the view's own, with the list's font, icon size and alignment,
  // so the delegate's size hint matches what it paints.
  QStyleOptionViewItem option;
  option.initFrom(list_);
  option.font = list_->font();
  option.fontMetrics = list_->fontMetrics();
  option.decorationSize = list_->iconSize();
  option.decorationPosition = QStyleOptionViewItem::Left;
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option.textElideMode = list_->textElideMode();
  // One extra pixel per cell for a drawn grid; it is 0 here, since the grid is turned off in
  // buildClientArea.
  const int grid = list_->showGrid() ? 1 : 0;
  for (const int row : model_->WidestRows(column)) {
    const QModelIndex index = model_->index(row, column);
    width = std::max(width, list_->itemDelegateForIndex(index)->sizeHint(option, index).width() + grid);
  }
  return width;
}

}  // namespace corvanel::shell
