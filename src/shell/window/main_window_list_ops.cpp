// The main window's list and file operations: sorting by a column, the find window, the
// list's own events, the ticks of the tag list boxes and the file operations on the
// highlighted rows.
#include "shell/window/main_window.h"

#include "filelist/row_order.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "run/list_find.h"
#include "shell/window/file_list_model.h"
#include "shell/desktop/file_manager.h"
#include "shell/window/find_window.h"
#include "shell/window/list_selection.h"
#include "shell/window/operation_runner.h"
#include "shell/notify/notification_center.h"
#include "shell/text.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <QThread>
#include <QUrl>

namespace corvanel::shell {

using platform::Gbk;

namespace {

// The titles that sorting gives the columns; column 7 reads "修改日期" from then on.
const char* const kSortTitles[kColumnCount] = {"文件名称", "文件预览", "文件大小", "文件类型", "文件属性",
                                                "创建时间", "访问时间", "修改日期", "所属目录"};

// Enter opens the highlighted rows; Delete, while the list has a current row, deletes them.
class ListKeys final : public QObject {
 public:
  ListKeys(QTableView* list, std::function<void()> open, std::function<void()> remove)
      : QObject(list), list_(list), open_(std::move(open)), remove_(std::move(remove)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != list_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      open_();
      return true;
    }
    if (key == Qt::Key_Delete) {
      if (list_->currentIndex().isValid()) remove_();
      return true;
    }
    return false;
  }

 private:
  QTableView* list_;
  std::function<void()> open_;
  std::function<void()> remove_;
};

// Runs `f` on the window's thread and waits for it.
template <class F>
void onWindowThread(QObject* window, F&& f) {
  // Calls on the window's own thread run directly, because a blocking queued call to the same
  // thread would wait on itself forever; from any other thread the caller stays blocked until the
  // window's event loop has run `f`.
  if (QThread::currentThread() == window->thread()) f();
  else QMetaObject::invokeMethod(window, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

// Returns an empty QString when the path has no native form, and callers take that emptiness as
// failure.
QString nativeOf(const std::string& gbkPath) {
  auto native = platform::NativePath(gbkPath);
  return native ? QString::fromStdString(*native) : QString();
}

// The desktop side of the file operations, called from the operation's worker.
class WindowDesktop final : public FileOperationDesktop {
 public:
  WindowDesktop(QObject* window, QWidget* list, std::function<QString(const QString&, const QString&)> picker)
      : window_(window), list_(list), picker_(std::move(picker)) {}

  // The worker waits while the picker runs on the window's thread. A cancel and a choice that
  // cannot be converted back both come back as an empty string.
  std::string PickFolder(const std::string& title, const std::string& start) override {
    QString chosen;
    const QString t = FromGbk(title), s = nativeOf(start);
    onWindowThread(window_, [&] { chosen = picker_(t, s); });
    if (chosen.isEmpty()) return {};
    const QByteArray bytes = chosen.toUtf8();
    auto gbk = platform::PathFromNative(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return gbk.value_or(std::string());
  }

  bool Open(const std::string& path) override {
    const QString native = nativeOf(path);
    if (native.isEmpty()) return false;
    bool opened = false;
    onWindowThread(window_, [&] { opened = QDesktopServices::openUrl(QUrl::fromLocalFile(native)); });
    return opened;
  }

  bool ShowItem(const std::string& path) override {
    const QString native = nativeOf(path);
    return !native.isEmpty() && ShowItemInFileManager(native);
  }

  // Queued and not blocking, so the worker goes on at once. The QPointer drops the call if the
  // list is destroyed before the window's loop gets to it.
  void SetListEnabled(bool enabled) override {
    QPointer<QWidget> list(list_);
    QMetaObject::invokeMethod(window_, [list, enabled] {
      if (list) list->setEnabled(enabled);
    }, Qt::QueuedConnection);
  }

 private:
  QObject* window_;
  QWidget* list_;
  std::function<QString(const QString&, const QString&)> picker_;
};

// Matches the action text exactly, shortcut ampersand included, and returns the first such menu or
// null.
QMenu* menuTitled(QMenuBar* bar, const QString& title) {
  for (QAction* a : bar->actions())
    if (a->menu() && a->text() == title) return a->menu();
  return nullptr;
}

}  // namespace

void MainWindow::connectListEvents() {
  // The picker goes through pickFolder(), which looks at folderPicker_ on every call. A picker set
  // by SetFolderPicker after this point therefore still takes effect.
  desktop_ = std::make_shared<WindowDesktop>(this, list_, [this](const QString& title, const QString& start) {
    return pickFolder(title, start);
  });

  // A header click sorts; it does not select the column, as a table view would.
  disconnect(list_->horizontalHeader(), &QHeaderView::sectionPressed, list_, nullptr);
  disconnect(list_->horizontalHeader(), &QHeaderView::sectionEntered, list_, nullptr);
  // With the default press and enter handlers disconnected, a click on a header section only sorts
  // and never selects a column.
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
  connect(list_, &QAbstractItemView::doubleClicked, this, [this] { StartFileOperation(FileOperation::Open); });
  list_->installEventFilter(new ListKeys(
      list_, [this] { StartFileOperation(FileOperation::Open); },
      [this] { StartFileOperation(FileOperation::Delete); }));
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { Q_EMIT listCurrentRowChanged(current.isValid() ? current.row() : -1); });
  // The model may be reset; the selection model stays the view's.
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    // If no menu has this exact title, the right-click shows nothing.
    if (QMenu* file = menuTitled(menuBar(), QStringLiteral("&1、文件"))) file->popup(list_->viewport()->mapToGlobal(at));
  });

  // The tag list boxes of the 媒体 page remember which of them was right-clicked last.
  for (const char16_t* name : {u"列表框标签到标签_版本1", u"列表框标签到标签_版本2", u"列表框标签到文件名_版本1",
                               u"列表框标签到文件名_版本2"}) {
    auto* box = tabs_->findChild<QListWidget*>(QString::fromUtf16(name));
    // Boxes missing from the page are skipped, so only those found can become rememberedTagList_.
    if (!box) continue;
    connect(box, &QWidget::customContextMenuRequested, this, [this, box] { rememberedTagList_ = box; });
  }
}

// --- Sorting -------------------------------------------------------------------------

void MainWindow::SortByColumn(int column) {
  // A bad column or an empty list returns before the direction flips, so the next valid sort keeps
  // the expected direction.
  if (column < 0 || column >= kColumnCount || ws_->list.RowCount() == 0) return;
  // The flip is global and not per column. sortAscending_ starts false, so the first sort is
  // ascending and every later click reverses, even on a different column.
  sortAscending_ = !sortAscending_;
  const std::string mark = Gbk(sortAscending_ ? "◆" : "◇");
  for (int k = 0; k < kColumnCount; ++k) {
    std::string title = Gbk(kSortTitles[k]);
    if (k == column) title += mark;
    // The width comes from the GBK byte count. For example, "文件名称" plus a mark is 10 bytes, giving
    // 6*10+12 = 72. A column is only widened to this and never narrowed.
    const int wanted = 6 * static_cast<int>(title.size()) + 12;
    ws_->list.SetTitle(k, std::move(title));
    if (list_->horizontalHeader()->sectionSize(k) < wanted) ws_->list.SetColumnWidth(k, wanted);
  }
  // Makes the view re-read the new titles, which live in the list and not in the header.
  Q_EMIT model_->headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
  applyColumnWidths();

  // The order is found on the worker, so a long list does not hold up the window; the rows
  // move when it is known, unless a later sort has been asked for meanwhile.
  const std::uint64_t generation = ++sortGeneration_;
  // The structure version recorded here lets applySortOrder discard an order computed for rows
  // that have since been added or removed.
  const std::uint64_t structure = ws_->list.StructureVersion();
  const bool descending = !sortAscending_;
  runner_->Post([this, column, descending, generation, structure] {
    // Runs on the runner's worker and reads the list there. The result goes back to the window
    // thread as a copy moved into the queued call.
    std::vector<int> order = SortOrder(ReadSortInput(ws_->list, column), descending);
    QMetaObject::invokeMethod(this, [this, generation, structure, order = std::move(order)] {
      applySortOrder(generation, structure, order);
    }, Qt::QueuedConnection);
  });
}

void MainWindow::applySortOrder(std::uint64_t generation, std::uint64_t structure, const std::vector<int>& order) {
  // A result from a superseded sort is dropped without emitting sortFinished. The later sort will
  // emit it instead.
  if (generation != sortGeneration_) return;
  if (ws_->list.StructureVersion() == structure) {
    // Brings the model up to date before the selection and current index are read in old row
    // numbers.
    model_->Refresh();
    const std::vector<int> selected = SelectedRows(list_);
    const QModelIndex current = list_->currentIndex();
    // If Reorder refuses the order, the rows, selection and current index are left as they were.
    if (ws_->list.Reorder(order)) {
      model_->Refresh();
      std::vector<int> place(order.size());
      // place is the inverse permutation of order. For order {2,0,1}, place is {1,2,0}, so a
      // selected old row 0 ends up at row 1.
      for (std::size_t i = 0; i < order.size(); ++i) place[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
      std::vector<int> moved;
      moved.reserve(selected.size());
      for (int row : selected)
        if (row >= 0 && static_cast<std::size_t>(row) < place.size()) moved.push_back(place[static_cast<std::size_t>(row)]);
      std::sort(moved.begin(), moved.end());
      QItemSelection selection;
      // Consecutive rows are merged into one full-width range each. For example, {1,2,3,7} becomes
      // the ranges 1–3 and 7–7, which keeps the selection small.
      for (std::size_t i = 0; i < moved.size();) {
        std::size_t j = i;
        while (j + 1 < moved.size() && moved[j + 1] == moved[j] + 1) ++j;
        selection.select(model_->index(moved[i], 0), model_->index(moved[j], kColumnCount - 1));
        i = j + 1;
      }
      QItemSelectionModel* model = list_->selectionModel();
      // The current index is set with NoUpdate first, so moving it does not disturb the selection
      // that ClearAndSelect applies next.
      if (current.isValid() && static_cast<std::size_t>(current.row()) < place.size())
        model->setCurrentIndex(model_->index(place[static_cast<std::size_t>(current.row())], current.column()),
                               QItemSelectionModel::NoUpdate);
      model->select(selection, QItemSelectionModel::ClearAndSelect);
    }
  }
  // Emitted also when the structure changed and nothing moved, so waiters still learn that this
  // sort is over.
  Q_EMIT sortFinished();
}

// --- Find ----------------------------------------------------------------------------

FindWindow& MainWindow::Finder() {
  if (!find_) {
    // Created once with the window as parent, so its signal connections are made only once.
    find_ = new FindWindow(this);
    connect(find_, &FindWindow::findClicked, this, [this] {
      const FindSettings settings = find_->Settings();
      startOperation([this, settings] {
        // FindNext runs on the operation worker and advances findPosition_, which is why the
        // position is atomic. A negative row means nothing was found, and the list is left alone.
        const int row = FindNext(ws_->list, *notifier_, settings, findPosition_);
        if (row < 0) return;
        QMetaObject::invokeMethod(this, [this, row] {
          model_->Refresh();
          const QModelIndex index = model_->index(row, 0);
          if (!index.isValid()) return;
          // Selects the whole found row and makes it current, replacing the earlier selection.
          list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
          list_->scrollTo(index);
        }, Qt::QueuedConnection);
      });
    });
    // Editing the search text resets the position. The next "查找下一个" then opens the window instead
    // of searching.
    connect(find_, &FindWindow::textChanged, this, [this] { findPosition_.store(0); });
  }
  return *find_;
}

void MainWindow::ToggleFindWindow() {
  FindWindow& w = Finder();
  if (w.isVisible()) {
    w.hide();
    return;
  }
  w.show();
  w.raise();
  w.activateWindow();
}

void MainWindow::FindNextCommand() {
  // With no search since the last text change, or with empty text, this only toggles the window,
  // which hides it if it is already shown. Otherwise it acts like a press of the find button.
  if (findPosition_.load() == 0 || Finder().TextEmpty()) {
    ToggleFindWindow();
    return;
  }
  Q_EMIT find_->findClicked();
}

// --- Ticks of the tag list boxes ------------------------------------------------------

void MainWindow::TickListBoxItems(TickMode mode) {
  QListWidget* box = rememberedTagList_;
  // Nothing happens until one of the tag list boxes has been right-clicked.
  if (!box) return;
  for (int i = 0; i < box->count(); ++i) {
    QListWidgetItem* item = box->item(i);
    bool on = item->checkState() == Qt::Checked;
    switch (mode) {
      case TickMode::All: on = true; break;
      case TickMode::None: on = false; break;
      case TickMode::Invert: on = !on; break;
    }
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

// --- File operations -----------------------------------------------------------------

void MainWindow::SetFolderPicker(std::function<QString(const QString&, const QString&)> picker) {
  folderPicker_ = std::move(picker);
}

QString MainWindow::pickFolder(const QString& title, const QString& start) {
  // A test's picker takes precedence over the desktop dialog.
  if (folderPicker_) return folderPicker_(title, start);
  // The desktop's own folder dialog, owned by no window, as the folder picker is.
  return QFileDialog::getExistingDirectory(nullptr, title, start, QFileDialog::ShowDirsOnly);
}

void MainWindow::StartFileOperation(FileOperation operation) {
  // The selection is taken after a refresh, and the row numbers are copied into the work, so later
  // changes in the view do not reach the running operation.
  model_->Refresh();
  const std::vector<int> rows = SelectedRows(list_);
  const QByteArray dir = QCoreApplication::applicationDirPath().toUtf8();
  std::string programFolder =
      platform::PathFromNative(std::string_view(dir.constData(), static_cast<std::size_t>(dir.size()))).value_or("/");
  if (programFolder.empty() || programFolder.back() != '/') programFolder += '/';
  // The copied shared pointer keeps the desktop alive for as long as the queued work holds it.
  std::shared_ptr<FileOperationDesktop> desktop = desktop_;
  startOperation([this, operation, rows, desktop, programFolder] {
    RunFileOperation(*ws_, operation, rows, *desktop, settings_, programFolder);
  });
}

}  // namespace corvanel::shell
