// Sorting by a header click, the find window, the list's keys and mouse, the ticks of the
// tag list boxes and the file operations, driven through the window.
#include "shell/window_fixture.h"

#include "shell/window/find_window.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include <filesystem>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// Looks up the file list view by its object name; every helper below goes through this one lookup.
QTableView* listOf(shell::MainWindow& w) { return Find<QTableView>(w, u"列表框"); }

// Reads the title from the view's model rather than from the header widget, so a sort mark added
// to a title, such as ◆ or ◇, is part of the returned text.
std::string header(shell::MainWindow& w, int column) {
  return listOf(w)->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

// Clicks a header section as a user would and reports whether sortFinished came. The spy is made
// before the click so that a sort finishing inside the click is still caught by the isEmpty check,
// and wait only runs for a later sort, giving up after ten seconds. The click lands 5 pixels right
// of the section's left edge at half the header's height, so it hits that section and not its
// neighbour.
bool clickHeader(shell::MainWindow& w, int column) {
  QSignalSpy sorted(&w, &shell::MainWindow::sortFinished);
  QHeaderView* h = listOf(w)->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
  return !sorted.isEmpty() || sorted.wait(10000);
}

// Replaces the selection with whole rows addressed through their column-0 index; the Rows flag
// widens each index to the full row, which selectedRows below needs in order to report it.
void selectRows(shell::MainWindow& w, std::initializer_list<int> rows) {
  QTableView* list = listOf(w);
  list->clearSelection();
  for (int r : rows) list->selectionModel()->select(list->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Sorted because selectedRows reports rows in the order they were selected, and the tests compare
// against literal vectors in ascending order.
std::vector<int> selectedRows(shell::MainWindow& w) {
  std::vector<int> rows;
  for (const QModelIndex& i : listOf(w)->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Joins title and text with "|" so one string comparison checks both, e.g. "找到|于第 1
// 条找到匹配项目：\r\na.txt".
std::string balloon(const shell::NotificationCenter::BalloonRecord& b) { return U(b.title) + "|" + U(b.text); }

}  // namespace

// Records what the desktop was asked to open, instead of starting an application.
class OpenRecorder : public QObject {
  Q_OBJECT
 public:
  // Each URL the desktop was asked to open, in order, so a test can check both which files were
  // opened and how many.
  QList<QUrl> opened;
 public Q_SLOTS:
  // Registered by the name "open" in initTestCase as the handler for file URLs, so
  // QDesktopServices calls this slot in place of the application.
  void open(const QUrl& url) { opened.push_back(url); }
};

// Drives the file list of a real MainWindow from the WindowTest fixture, with files_ as the folder
// that gets loaded and target_ as a second, empty folder for copy, move and shortcut destinations.
class ListOperationsTest : public WindowTest {
  Q_OBJECT

 private:
  // Made anew in init and dropped in cleanup, so each case starts with an empty destination
  // folder.
  std::unique_ptr<TempDir> target_;
  OpenRecorder recorder_;

  // The cases check the returned window with QVERIFY before using it.
  std::unique_ptr<shell::MainWindow> loaded() { return openOnFiles(); }

 private Q_SLOTS:
  // The file URL handler is set once for the whole run and removed in cleanupTestCase, so no case
  // opens a test file in a real application.
  void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder_, "open"); }
  void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  // The base init runs first; the recorder is cleared for each case so that counts such as
  // opened.size() == 2 see only this case's opens.
  void init() {
    WindowTest::init();
    target_ = std::make_unique<TempDir>();
    recorder_.opened.clear();
  }
  // Tears down in the reverse order of init.
  void cleanup() {
    target_.reset();
    WindowTest::cleanup();
  }

  // The sizes give an ascending size order of two.txt, ten.txt, mega.txt, which differs from the
  // name order mega, ten, two, so the expected order proves the size column was used.
  void headerClicksSortBySizeAndMarkTheColumn() {
    files_->write("ten.txt", std::string(10 * 1024, 'x'));
    files_->write("mega.txt", std::string(1024 * 1024, 'x'));
    files_->write("two.txt", "xx");
    auto w = loaded();
    QVERIFY(w);
    // Column 7 reads 修改时间 before any sort and 修改日期 after it, so the sort rewrites header texts
    // beyond the marked column.
    QCOMPARE(header(*w, 7), std::string("修改时间"));
    const auto loadedNames = ColumnTexts(*w, 0);
    // Finds where ten.txt sits in load order and highlights that row; after the size sort ten.txt
    // is in row 1, which selectedRows must then report.
    selectRows(*w, {static_cast<int>(std::find(loadedNames.begin(), loadedNames.end(), "ten.txt") - loadedNames.begin())});
    // Unticks whichever file is in row 0 and remembers its name; after the sort, exactly that file
    // must be unticked, wherever it has moved.
    w->workspace().list.SetTicked(0, false);
    const std::string untickedName = U(w->workspace().list.Text(0, kColName));

    // The first click sorts ascending: 2 B, 10 KB, 1 MB, and the sorted column's title gains ◆.
    QVERIFY(clickHeader(*w, 2));
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"two.txt", "ten.txt", "mega.txt"}));
    QCOMPARE(ColumnTexts(*w, kColSize), (std::vector<std::string>{"2 B", "10 KB", "1 MB"}));
    QCOMPARE(header(*w, 2), std::string("文件大小◆"));
    QCOMPARE(header(*w, 7), std::string("修改日期"));
    QCOMPARE(header(*w, 0), std::string("文件名称"));
    // The highlight and the tick moved with their rows.
    QCOMPARE(selectedRows(*w), std::vector<int>{1});
    // Compares each row's tick with whether its name is the remembered one, so ticks must travel
    // with their files and not stay at their positions.
    for (int r = 0; r < 3; ++r)
      QCOMPARE(w->workspace().list.Ticked(r), U(w->workspace().list.Text(r, kColName)) != untickedName);
    // 6 x bytes of the new title + 12: "文件大小◆" is 10 bytes.
    QVERIFY(listOf(*w)->horizontalHeader()->sectionSize(2) >= 72);

    QVERIFY(clickHeader(*w, 0));  // another column: descending
    // Descending by name is two, ten, mega, the same order as before, so the header marks are what
    // show the change: ◇ on column 0, and column 2 back to its plain title.
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"two.txt", "ten.txt", "mega.txt"}));
    QCOMPARE(header(*w, 0), std::string("文件名称◇"));
    QCOMPARE(header(*w, 2), std::string("文件大小"));
    // The next click on the size column must leave the order two.txt, ten.txt, mega.txt.
    QVERIFY(clickHeader(*w, 2));
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"two.txt", "ten.txt", "mega.txt"}));
    // The spy is made before the trigger so that the sort started by 自动排序 is caught; afterwards
    // the order is unchanged and column 0 carries ◇.
    QSignalSpy sorted(w.get(), &shell::MainWindow::sortFinished);
    w->Action(QStringLiteral("&5、自动排序"))->trigger();
    QVERIFY(sorted.wait(10000));
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"two.txt", "ten.txt", "mega.txt"}));
    QCOMPARE(header(*w, 0), std::string("文件名称◇"));
  }

  // Sorting with no rows must neither mark a header nor use up the first sort, which the first
  // real click then shows by still sorting ascending.
  void sortingAnEmptyListDoesNothing() {
    auto w = OpenWindow(settingsPath());
    // Called directly, with no rows to sort; the header must stay without a mark.
    w->SortByColumn(0);
    QCOMPARE(header(*w, 0), std::string("文件名称"));
    files_->write("a.txt");
    files_->write("b.txt");
    // The tree read runs inside RunAndWait so that both rows are present before the header click.
    QVERIFY(RunAndWait(*w, [&] {
      w->SetTreeFolder(QString::fromStdString(files_->path()));
      w->ReadTreeFolderCommand();
    }));
    QVERIFY(clickHeader(*w, 0));  // still the first sort: ascending
    QCOMPARE(header(*w, 0), std::string("文件名称◆"));
  }

  // Three of the four names contain "txt"; sorted by name, the matches are rows 0, 2 and 3, and
  // b.doc in row 1 is skipped.
  void findWalksThroughTheMatches() {
    for (const char* n : {"a.txt", "b.doc", "c.txt", "d.txt"}) files_->write(n, "1");
    auto w = loaded();
    QVERIFY(w);
    QVERIFY(clickHeader(*w, 0));
    w->Action(QStringLiteral("&1、查找..."))->trigger();
    auto& finder = w->Finder();
    QVERIFY(finder.isVisible());
    // The find window has a fixed size of 391 by 107, and its column combo offers 9 entries.
    QCOMPARE(finder.size(), QSize(391, 107));
    QCOMPARE(finder.windowTitle(), QStringLiteral("查找定位"));
    auto* text = Find<QLineEdit>(finder, u"编辑框查找字符串");
    auto* button = Find<QPushButton>(finder, u"按钮查找");
    QCOMPARE(Find<QComboBox>(finder, u"组合框查找列")->count(), 9);
    text->setText(QStringLiteral("txt"));
    // A found row becomes the current row; its text preview would add balloons of its own.
    w->Action(QStringLiteral("&3、文本预览"))->trigger();
    std::vector<std::string> seen;
    // Runs one find step and waits for it, then processes pending events so the step's balloon is
    // recorded, and stores that balloon as "title|text"; seen collects the whole sequence compared
    // below.
    const auto findOnce = [&](const std::function<void()>& start) {
      QVERIFY(RunAndWait(*w, start));
      QCoreApplication::processEvents();
      seen.push_back(balloon(LastBalloon(*w)));
    };
    findOnce([&] { button->click(); });
    // The first match is row 0, a.txt; the next step skips b.doc and lands on row 2.
    QCOMPARE(listOf(*w)->currentIndex().row(), 0);
    findOnce([&] { w->Action(QStringLiteral("&2、查找下一个"))->trigger(); });
    QCOMPARE(listOf(*w)->currentIndex().row(), 2);
    findOnce([&] { w->Action(QStringLiteral("&2、查找下一个"))->trigger(); });
    // The third step finds d.txt; the fourth runs past the end, finds nothing and puts the find
    // position back to 0.
    findOnce([&] { w->Action(QStringLiteral("&2、查找下一个"))->trigger(); });
    QCOMPARE(w->FindPosition(), 0);
    // At position 0 "查找下一个" shows or hides the window; the button searches from the top.
    w->Action(QStringLiteral("&2、查找下一个"))->trigger();
    QVERIFY(!finder.isVisible());
    findOnce([&] { button->click(); });
    // The balloons count from 1, so rows 0, 2 and 3 appear as 第 1, 3, 4 条, followed by the
    // not-found text and then row 1 again from the top.
    QCOMPARE(seen, (std::vector<std::string>{"找到|于第 1 条找到匹配项目：\r\na.txt", "找到|于第 3 条找到匹配项目：\r\nc.txt",
                                             "找到|于第 4 条找到匹配项目：\r\nd.txt",
                                             "找不到|已经找不到啦若继续查找或修改查找字符\r\n将从头开始查找。",
                                             "找到|于第 1 条找到匹配项目：\r\na.txt"}));
    QCOMPARE(LastBalloon(*w).icon, 2);
    // A changed text starts from the top again.
    text->setText(QStringLiteral("d"));
    // Changing the text alone resets the position, with no search run.
    QCOMPARE(w->FindPosition(), 0);

    // "txt1": a.txt, an empty preview, then a size text starting with 1.
    text->setText(QStringLiteral("txt1"));
    // Only the name column is searched at first, and no name contains "txt1", so the step finds
    // nothing.
    findOnce([&] { button->click(); });
    QCOMPARE(seen.back(), std::string("找不到|已经找不到啦若继续查找或修改查找字符\r\n将从头开始查找。"));
    // With all columns searched, a.txt's row matches, because its texts together contain "txt1" as
    // the comment above traces.
    Find<QCheckBox>(finder, u"选择框查找全部列")->setChecked(true);
    findOnce([&] { button->click(); });
    QCOMPARE(seen.back(), std::string("找到|于第 1 条找到匹配项目：\r\na.txt"));
    Find<QCheckBox>(finder, u"选择框查找全部列")->setChecked(false);

    // As a wildcard, *.TXT matches a.txt while case is ignored; once case counts, none of the
    // lower-case names matches.
    text->setText(QStringLiteral("*.TXT"));
    Find<QCheckBox>(finder, u"选择框应用通配符")->setChecked(true);
    findOnce([&] { button->click(); });
    QCOMPARE(seen.back(), std::string("找到|于第 1 条找到匹配项目：\r\na.txt"));
    Find<QCheckBox>(finder, u"选择框区分大小写")->setChecked(true);
    findOnce([&] { button->click(); });
    QCOMPARE(seen.back(), std::string("找不到|已经找不到啦若继续查找或修改查找字符\r\n将从头开始查找。"));

    // Closing only hides the window.
    finder.show();
    // close returns false because the close is refused and the window only hides; Finder still
    // returns the same object afterwards.
    QVERIFY(!finder.close());
    QVERIFY(!finder.isVisible());
    QCOMPARE(&w->Finder(), &finder);
  }

  // After the name sort, rows 0 to 3 hold 1.txt to 4.txt.
  void deleteActsOnlyOnHighlightedRows() {
    for (const char* n : {"1.txt", "2.txt", "3.txt", "4.txt"}) files_->write(n);
    auto w = loaded();
    QVERIFY(w);
    QVERIFY(clickHeader(*w, 0));
    QTableView* list = listOf(*w);
    list->clearSelection();
    // Makes row 1 current without highlighting it: Delete must ignore the current row, show the
    // not-selected balloon and leave all four files.
    list->selectionModel()->setCurrentIndex(list->model()->index(1, 0), QItemSelectionModel::NoUpdate);
    QVERIFY(RunAndWait(*w, [&] { QTest::keyClick(list, Qt::Key_Delete); }));
    QCOMPARE(balloon(LastBalloon(*w)), std::string("尚未选择文件|您尚未选择文件，因此不能操作！"));
    QCOMPARE(files_->list().size(), std::size_t{4});

    // Highlights 1.txt and 3.txt, so the two files left are 2.txt and 4.txt.
    selectRows(*w, {0, 2});
    // Any question the delete asks is answered kIdOk at once, so the run does not wait on a
    // message box.
    w->center().SetAutomaticAnswer(kIdOk);
    QVERIFY(RunAndWait(*w, [&] { QTest::keyClick(list, Qt::Key_Delete); }));
    QCOMPARE(files_->list(), (std::vector<std::string>{"2.txt", "4.txt"}));
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"2.txt", "4.txt"}));
    QCOMPARE(list->model()->rowCount(), 2);
    // The list must be enabled again after the operation, and the status text must equal the
    // summary balloon.
    QVERIFY(list->isEnabled());
    QVERIFY(U(LastBalloon(*w).text).starts_with("删除所选择的文件或目录执行完毕\r\n2 个文件参与执行\r\n"));
    QCOMPARE(U(w->StatusText()), U(LastBalloon(*w).text));
  }

  void copyMoveAndShortcutUseThePickedFolder() {
    for (const char* n : {"a.txt", "b.txt", "c.txt", "README"}) files_->write(n, n);
    auto w = loaded();
    QVERIFY(w);
    QVERIFY(clickHeader(*w, 0));  // a.txt, b.txt, c.txt, README
    QStringList starts;
    // Stands in for the folder dialog: each call records "title|start folder" and returns target_,
    // so the case can check where every picker started.
    w->SetFolderPicker([&](const QString& title, const QString& start) {
      starts << title + QStringLiteral("|") + start;
      return QString::fromStdString(target_->path());
    });
    selectRows(*w, {0, 1, 2});
    QVERIFY(RunAndWait(*w, [&] { w->Action(QStringLiteral("&9、复制文件"))->trigger(); }));
    QCOMPARE(target_->list(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "README"}));
    // With no folder remembered yet, the first picker starts in the application directory, with a
    // trailing slash.
    QCOMPARE(starts.front(), QStringLiteral("复制所选择的文件或目录|") + QCoreApplication::applicationDirPath() + QStringLiteral("/"));
    QVERIFY(U(LastBalloon(*w).text).starts_with("复制所选择的文件或目录执行完毕\r\n3 个文件参与执行\r\n"));
    // The picked folder is remembered at once, and the next picker starts there.
    QVERIFY(U(platform::SettingsFile(settingsPath()).ReadString(G("文件操作"), G("最后目录"), "")) == target_->path());

    selectRows(*w, {3});
    QVERIFY(RunAndWait(*w, [&] { w->Action(QStringLiteral("&2、创建快捷"))->trigger(); }));
    // The shortcut is checked as a symbolic link README.lnk whose target is the source file's full
    // path.
    QCOMPARE(std::filesystem::read_symlink(target_->path() + "/README.lnk").string(), files_->path() + "/README");
    // The second picker starts in target_, the folder remembered from the copy, with no trailing
    // slash.
    QCOMPARE(starts.back(), QStringLiteral("创建所选择的文件或目录的快捷方式|") + QString::fromStdString(target_->path()));

    // Removes the copied a.txt so the move of a.txt into target_ does not meet a file of the same
    // name.
    std::filesystem::remove(target_->path() + "/a.txt");
    selectRows(*w, {0});
    QVERIFY(RunAndWait(*w, [&] { w->Action(QStringLiteral("&8、移动文件"))->trigger(); }));
    // After the move, the row stays in the list with its folder column changed to target_ plus
    // "/", and the source file is gone.
    QCOMPARE(U(w->workspace().list.Text(0, kColFolder)), target_->path() + "/");
    QCOMPARE(U(w->workspace().list.Text(0, kColName)), std::string("a.txt"));
    QVERIFY(!files_->exists("a.txt"));

    // Cancelled picker: nothing happens, no summary.
    const std::size_t balloons = w->center().Balloons().size();
    // An empty QString stands for a cancelled picker; the balloon count taken just before must not
    // grow.
    w->SetFolderPicker([](const QString&, const QString&) { return QString(); });
    QVERIFY(RunAndWait(*w, [&] { w->Action(QStringLiteral("&9、复制文件"))->trigger(); }));
    QCOMPARE(w->center().Balloons().size(), balloons);
  }

  void enterAndDoubleClickOpenTheHighlightedRows() {
    files_->write("a.txt");
    files_->write("b.txt");
    auto w = loaded();
    QVERIFY(w);
    QVERIFY(clickHeader(*w, 0));
    // Highlights row 1, b.txt, which Return must open.
    selectRows(*w, {1});
    QVERIFY(RunAndWait(*w, [&] { QTest::keyClick(listOf(*w), Qt::Key_Return); }));
    QCOMPARE(recorder_.opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(files_->path() + "/b.txt"))});
    QVERIFY(U(LastBalloon(*w).text).starts_with("打开文件执行完毕\r\n1 个文件参与执行\r\n"));
    QTableView* list = listOf(*w);
    // A cell of row 0 in column 2; the single click first highlights row 0, so the double click
    // that follows opens a.txt as the second opened URL.
    const QRect cell = list->visualRect(list->model()->index(0, 2));
    QVERIFY(RunAndWait(*w, [&] {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }));
    QCOMPARE(recorder_.opened.size(), 2);
    QCOMPARE(recorder_.opened.back(), QUrl::fromLocalFile(QString::fromStdString(files_->path() + "/a.txt")));
  }

  void rightClicksShowTheirMenus() {
    files_->write("a.txt");
    auto w = loaded();
    QVERIFY(w);
    // The list: the 文件 menu at the mouse.
    QTableView* list = listOf(*w);
    // Emits the signal directly, as a right click would, and then reads the menu from the active
    // popup widget.
    Q_EMIT list->customContextMenuRequested(QPoint(5, 5));
    QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(shown);
    QCOMPARE(shown->title(), QStringLiteral("&1、文件"));
    shown->hide();

    // A tag list box of the 媒体 page: 列表框菜单 on that list.
    SelectPanel(*w, u"超级按钮媒体");
    auto* tags = Find<QListWidget>(*w, u"列表框标签到文件名_版本2");
    QVERIFY(tags);
    // Ticks item 1 only; after Invert, every item except 1 must be ticked.
    tags->item(1)->setCheckState(Qt::Checked);
    Q_EMIT tags->customContextMenuRequested(QPoint(3, 3));
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    menu->hide();
    w->TickListBoxItems(TickMode::Invert);
    for (int i = 0; i < tags->count(); ++i) QCOMPARE(tags->item(i)->checkState() == Qt::Checked, i != 1);
    // The action reaches the list box even though its menu is hidden, and leaves every item
    // unticked.
    w->Action(QStringLiteral("&2、全部不选"))->trigger();  // the hidden 列表框菜单's item
    for (int i = 0; i < tags->count(); ++i) QCOMPARE(tags->item(i)->checkState(), Qt::Unchecked);
  }
};

// QTEST_MAIN creates the application object the window needs and runs each private slot as a case.
QTEST_MAIN(ListOperationsTest)
#include "list_operations_test.moc"
