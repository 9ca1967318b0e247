// The main window: toolbar, menu, directory tree, splitter, the strip of panel buttons,
// the panel pages (选择夹), the list, the status bar with its progress bar, the busy
// pictures and the refresh timer; start-up, layout, the persisted menu switches and the
// exit path. Long commands run on the operation runner's one worker thread and reach the
// window only through the notifier.
#pragma once

#include "engine/run_control.h"
#include "run/workspace.h"
#include "run/loader.h"
#include "run/file_operations.h"
#include "platform/settings_file.h"
#include "shell/window/busy_indicators.h"
#include "shell/window/qt_notifier.h"

#include <QMainWindow>
#include <QThreadPool>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QListWidget;
class QFileSystemModel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTableView;
class QToolBar;
class QToolButton;
class QTreeView;

namespace corvanel::shell {

class BackgroundMusic;
class PreviewMusic;
class PreviewWindow;
struct PreviewResult;
class BusyPictureBox;
class FindWindow;
class FileListModel;
class NotificationCenter;
class OperationRunner;
class PartStatusBar;
class SplitterBar;

// Loads Qt's Chinese translations into the application once, so the standard buttons of
// message boxes and the edits' context menus read in Chinese. The window calls it.
void InstallChineseTranslations();

class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  struct Options {
    // The settings file, native path.
    std::string settingsPath;
    // Ends the program once an exit is accepted and everything has stopped; unset: the
    // application's event loop ends with code 0.
    std::function<void()> endProgram;
  };
  explicit MainWindow(Options options, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The settings file of the user: Corvanel/Corvanel.ini under the config folder.
  static std::string DefaultSettingsPath();

  // Start-up after the window is shown; `nativeStartPath` is the command line's arguments
  // joined without separators (may be empty).
  void RunStartup(const std::string& nativeStartPath);

  void LayoutMainWindow();
  void SelectPanel(QToolButton* button);
  void FitPanelArea();
  void SplitterMoved(int x);
  bool ConfirmExit();

  // Commands.
  void StartRun(RunMode mode);
  void StartUndo();
  void ReadTreeFolderCommand();
  void TickCommand(TickMode mode);
  void AutoSizeColumnsCommand();
  void ClearListCommand();
  // Selects a folder of the file system in 目录树 (native path) without reading it.
  void SetTreeFolder(const QString& nativePath);

  // The refresh timer's tick: progress position, status text, list view.
  void RefreshTick();

  Workspace& workspace() { return *ws_; }
  NotificationCenter& center() { return *center_; }
  QtNotifier& notifier() { return *notifier_; }
  // The text of the status bar's message part (GBK).
  std::string StatusText() const { return statusText_; }
  bool OperationRunning() const { return ws_->control.Busy(); }
  QAction* Action(const QString& name) const;
  bool KeepOnTop() const;
  // 0 loop, 2 none: the play count of the background tune.
  int BackgroundPlayCount() const;

 Q_SIGNALS:
  void operationFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildClientArea();
  void buildMenu();
  void buildToolbar();
  void buildPanelStrip();
  void buildSwitches();
  QAction* addItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                   std::function<void()> handler);
  bool startOperation(std::function<void()> work);
  void finishOperation();
  // Stops the long operation for good and waits for it (the exit).
  void stopWorker();
  void exitProgram();
  void scrollTreeToFolder();
  void finishExit();
  void pauseToggled(BusyPictureBox* box, bool paused);
  void stopPressed(BusyPictureBox* box);
  void acceptDrop(const std::string& folder, const std::string& name, int length, int count);
  FilterSettings filterSnapshot() const;
  void setKeepOnTop(bool on);
  // Sets the columns to the widths the list asks for, widened where the font needs more
  // for the longest texts; `measureAll` measures also columns whose asked width is as before.
  void applyColumnWidths(bool measureAll = false);
  int measuredColumnWidth(int column) const;
  void openAddress(const std::string& gbkTarget);

  Options options_;
  platform::SettingsFile settings_;
  NotificationCenter* center_ = nullptr;
  BusyIndicators indicators_;
  std::unique_ptr<QtNotifier> notifier_;
  std::unique_ptr<Workspace> ws_;

  QWidget* client_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QTreeView* tree_ = nullptr;
  QFileSystemModel* fsModel_ = nullptr;
  SplitterBar* splitter_ = nullptr;
  QWidget* strip_ = nullptr;
  std::vector<QToolButton*> panelButtons_;
  QStackedWidget* tabs_ = nullptr;
  QTableView* list_ = nullptr;
  FileListModel* model_ = nullptr;
  PartStatusBar* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  BusyPictureBox* busyRefresh_ = nullptr;
  BusyPictureBox* busyRename_ = nullptr;
  QTimer refreshTimer_;
  QMenu* helpMenu_ = nullptr;

  struct Switch {
    QString section, key;
    QString defaultValue;
    enum Rule { TickUnlessFalse, TickIfTrue, TickIfFalse } rule;
    bool storesOpposite = false;
    QAction* action = nullptr;
    std::function<void(bool)> apply;
  };
  std::vector<Switch> switches_;
  std::map<QString, QAction*> actions_;

  std::string treePath_;
  std::string statusText_;
  std::array<int, kColumnCount> appliedWidths_{};
  std::vector<std::pair<std::string, std::string>> dropped_;  // folder, name
  std::vector<std::function<void()>> exampleRefreshers_;
  bool suppressTreeRead_ = false;
  bool exiting_ = false;
  bool designApplied_ = false;
  int toolbarHeight_ = 28;
  std::uint64_t fittedVersion_ = 0;
  QString scrollTreeTo_;  // native path of the folder the tree is to show
  BackgroundMusic* music_ = nullptr;

  // --- List and file operations (main_window_list_ops.cpp) ---
 public:
  // Sorts by a column (a header click, "自动排序" with 0): flips the direction, marks the
  // column's title and reorders the rows, which keep their ticks and selection. The order
  // is computed on a worker; sortFinished() tells when the rows stand in it.
  void SortByColumn(int column);
  // "查找...": shows the find window, or hides it when it is shown.
  void ToggleFindWindow();
  // "查找下一个".
  void FindNextCommand();
  // The file operations on the highlighted rows.
  void StartFileOperation(FileOperation operation);
  // "列表框菜单": ticks, clears or inverts the items of the tag list box right-clicked last.
  void TickListBoxItems(TickMode mode);
  // The find window, created on first use.
  FindWindow& Finder();
  // Tests replace the folder picker: (title, start folder) -> chosen folder, native paths,
  // empty for a cancel.
  void SetFolderPicker(std::function<QString(const QString&, const QString&)> picker);
  int FindPosition() const { return findPosition_.load(); }

 Q_SIGNALS:
  void sortFinished();
  // The list's current row changed (-1: none); the instant preview follows it.
  void listCurrentRowChanged(int row);

 private:
  void connectListEvents();
  void applySortOrder(std::uint64_t generation, std::uint64_t structure, const std::vector<int>& order);
  QString pickFolder(const QString& title, const QString& start);

  bool sortAscending_ = false;  // the first sort is ascending
  std::uint64_t sortGeneration_ = 0;
  std::atomic<int> findPosition_{0};
  FindWindow* find_ = nullptr;
  QListWidget* rememberedTagList_ = nullptr;
  std::function<QString(const QString&, const QString&)> folderPicker_;
  std::shared_ptr<FileOperationDesktop> desktop_;

  // --- Power actions, context menu, update check (main_window_system.cpp) ---
 public:
  // "&4、关闭系统": 1 power off, 2 restart, 3 log off, 4 standby, 5 hibernate. Ctrl held at
  // the choice forces the action.
  void SystemAction(int kind);
  void ShowPowerHelp();
  // "&7、右键启动" -> "&1、添加" / "&2、删除".
  void AddContextMenu();
  void RemoveContextMenu();
  // The update check: silent on the window's first focus, verbose from "&6、检查更新".
  void CheckForUpdate(bool verbose);
  bool UpdateCheckDone() const { return updateCheckDone_; }
  // For tests: the D-Bus address that stands for the system bus (empty: the system bus),
  // and the time-out of the update check's fetch in seconds (0: the default 90).
  void SetSystemBusAddress(const QString& address) { systemBusAddress_ = address; }
  void SetUpdateTimeout(int seconds) { updateTimeoutSeconds_ = seconds; }

 protected:
  // The window's activation stands for its got-focus event.
  void changeEvent(QEvent* event) override;

 private:
  QString systemBusAddress_;
  int updateTimeoutSeconds_ = 0;
  bool updateCheckDone_ = false;
  bool silentCheckRunning_ = false;

  // --- Instant preview (main_window_preview.cpp) ---
 public:
  // Previews the selected row on a worker; an older request still running is abandoned.
  void RequestPreview();
  // "&5、提取歌词...".
  void ExportLyrics();
  // The lyrics of the last previewed row (GBK).
  const std::string& LastLyrics() const { return lastLyrics_; }
  // The preview window, once a preview was requested.
  PreviewWindow* Preview() const { return previewWindow_; }
  PreviewMusic& PreviewPlayer();
  // Tests replace the save dialog: (title, filter, proposed name) -> chosen native path,
  // empty for a cancel.
  void SetLyricsSaveDialog(std::function<QString(const QString&, const QString&, const QString&)> dialog);

 Q_SIGNALS:
  // A preview request's result has been shown (or dropped as outdated).
  void previewShown();

 private:
  // The list's current row and the three preview toggles start a preview.
  void connectPreview();
  void showPreview(std::uint64_t generation, const std::shared_ptr<const PreviewResult>& result);
  void showFileFacts(const std::string& position, const std::string& count, const std::string& size,
                     const std::string& unitNote);
  void setPreviewStatus(const std::string& text);

  PreviewWindow* previewWindow_ = nullptr;
  PreviewMusic* previewMusic_ = nullptr;
  std::string lastLyrics_;
  std::uint64_t previewGeneration_ = 0;
  std::function<QString(const QString&, const QString&, const QString&)> lyricsDialog_;
  // Declared last: waits for the preview workers before anything else goes away.
  std::unique_ptr<QThreadPool> previewPool_;
  // Declared last: its worker ends before anything the work uses goes away.
  std::unique_ptr<OperationRunner> runner_;
};

}  // namespace corvanel::shell
