// Loading, preview, rename, undo, pause and stop, refusals, drops, in-place editing and
// the handlers of the 过滤 and 替换 pages, driven through the window's controls.
#include "shell/window_fixture.h"

#include "shell/window/drop_target.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// Finds the edit by object name and sets its text, as the cases do for the panel fields.
void setText(shell::MainWindow& w, const char16_t* edit, const QString& text) {
  Find<QLineEdit>(w, edit)->setText(text);
}

}  // namespace

class WindowOperationsTest : public WindowTest {
  Q_OBJECT

 private Q_SLOTS:
  // A folder, the folder with a trailing slash, and a file inside it must each load the same three
  // entries.
  void startPathLoadsItsFolder_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("rows");
    QTest::newRow("folder") << QString() << 3;
    QTest::newRow("folder with slash") << QStringLiteral("/") << 3;
    QTest::newRow("a file loads its folder") << QStringLiteral("/a.txt") << 3;
  }
  void startPathLoadsItsFolder() {
    QFETCH(QString, relative);
    QFETCH(int, rows);
    files_->write("a.txt", "1");
    files_->write("b.txt", "22");
    // The subfolder S is listed as one entry and its content is not, so three rows: S, a.txt and
    // b.txt.
    files_->write("S/c.txt", "3");
    auto w = NewWindow(settingsPath());
    // RunStartup is called inside RunAndWait, so the case waits for the load it starts.
    QVERIFY(RunAndWait(*w, [&] { w->RunStartup(files_->path() + relative.toStdString()); }));
    QCOMPARE(Sorted(ColumnTexts(*w, kColName)), (std::vector<std::string>{"S", "a.txt", "b.txt"}));
    QCOMPARE(w->workspace().list.RowCount(), rows);
    // The folder column holds the loaded folder with a trailing slash.
    QCOMPARE(U(w->workspace().list.Text(0, kColFolder)), files_->path() + "/");
    QCOMPARE(U(LastBalloon(*w).title), std::string("任务已经完成"));
    QVERIFY(U(w->StatusText()).starts_with("载入完毕\r\n\r\n共载入 3 个文件"));
    // Every row is ticked and shown with its tick box.
    auto* model = Find<QTableView>(*w, u"列表框")->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Every row is ticked, and 图片框刷新 is hidden once the load is done.
    QVERIFY(!Find<QWidget>(*w, u"图片框刷新")->isVisible());
  }

  void aRelativeStartPathThatIsNoFolderLoadsNothing() {
    files_->write("relative-file.txt");
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(files_->path()));
    auto w = OpenWindow(settingsPath(), "relative-file.txt");
    // The current folder is restored right after the window is made, so later cases are not
    // affected.
    QDir::setCurrent(before);
    // The short wait gives a load time to begin; none must be running, no rows are loaded, and
    // only the ready balloon is shown.
    QTest::qWait(100);
    QVERIFY(!w->OperationRunning());
    QCOMPARE(w->workspace().list.RowCount(), 0);
    QCOMPARE(BalloonTitles(*w), (std::vector<std::string>{"已经就绪"}));
  }

  void previewRenameAndUndoWithTheReplacePanel() {
    files_->write("banana.txt");
    files_->write("apple.TXT");
    auto w = OpenWindow(settingsPath());
    QVERIFY(RunAndWait(*w, [&] {
      w->SetTreeFolder(QString::fromStdString(files_->path()));
      w->ReadTreeFolderCommand();
    }));
    QCOMPARE(w->workspace().list.RowCount(), 2);

    SelectPanel(*w, u"超级按钮替换");
    // Replacing "a" with "aa" in the main name only turns banana.txt into baanaanaa.txt and
    // apple.TXT into aapple.TXT.
    Find<QRadioButton>(*w, u"单选框替换主名")->click();
    setText(*w, u"编辑框替换源", QStringLiteral("a"));
    setText(*w, u"编辑框替换标", QStringLiteral("aa"));

    // Preview from the toolbar: only the preview column changes.
    QAction* preview = w->Action(QStringLiteral("&3、预览效果"));
    QVERIFY(RunAndWait(*w, [&] { preview->trigger(); }));
    QCOMPARE(Sorted(ColumnTexts(*w, kColPreview)), (std::vector<std::string>{"aapple.TXT", "baanaanaa.txt"}));
    // Preview changes only the preview column; the files on disk keep their names.
    QCOMPARE(files_->list(), (std::vector<std::string>{"apple.TXT", "banana.txt"}));
    QCOMPARE(U(LastBalloon(*w).title), std::string("任务已经完成"));
    QVERIFY(U(w->StatusText()).starts_with("预览完毕\r\n2 个文件参与执行"));

    // Rename with the F2 shortcut.
    QVERIFY(RunAndWait(*w, [&] { QTest::keyClick(w.get(), Qt::Key_F2); }));
    QCOMPARE(files_->list(), (std::vector<std::string>{"aapple.TXT", "baanaanaa.txt"}));
    QCOMPARE(Sorted(ColumnTexts(*w, kColName)), (std::vector<std::string>{"aapple.TXT", "baanaanaa.txt"}));
    QVERIFY(U(w->StatusText()).starts_with("更名完毕\r\n2 个文件参与执行"));

    // Undo from the menu, then a second undo has nothing left.
    QVERIFY(RunAndWait(*w, [&] { w->Action(QStringLiteral("&2、撤销更名"))->trigger(); }));
    QCOMPARE(files_->list(), (std::vector<std::string>{"apple.TXT", "banana.txt"}));
    QCOMPARE(Sorted(ColumnTexts(*w, kColName)), (std::vector<std::string>{"apple.TXT", "banana.txt"}));
    QVERIFY(U(w->StatusText()).starts_with("撤销完毕\r\n2 个文件参与执行"));
    // The rename's one undo record is used up, so a second undo ends with the 操作错误 balloon.
    QVERIFY(RunAndWait(*w, [&] { w->StartUndo(); }));
    QCOMPARE(U(LastBalloon(*w).title), std::string("操作错误"));
  }

  void refusalsOfARun() {
    auto w = OpenWindow(settingsPath());
    SelectPanel(*w, u"超级按钮替换");
    // With no rows loaded, the run is refused with the 尚未载入文件名 popup.
    QVERIFY(RunAndWait(*w, [&] { w->StartRun(RunMode::Preview); }));
    QCOMPARE(U(w->center().Popups().back().title), std::string("尚未载入文件名"));

    files_->write("x.txt");
    QVERIFY(RunAndWait(*w, [&] {
      w->SetTreeFolder(QString::fromStdString(files_->path()));
      w->ReadTreeFolderCommand();
    }));
    // The replace page with an empty source field ends with the 参数设置不正确 balloon.
    QVERIFY(RunAndWait(*w, [&] { w->StartRun(RunMode::Rename); }));  // empty source
    QCOMPARE(U(LastBalloon(*w).title), std::string("参数设置不正确"));
    QCOMPARE(LastBalloon(*w).icon, 2);

    SelectPanel(*w, u"超级按钮过滤");
    // The filter page names no rename type, so the run ends with the 尚未指定更名类型 balloon.
    QVERIFY(RunAndWait(*w, [&] { w->StartRun(RunMode::Rename); }));
    QCOMPARE(U(LastBalloon(*w).title), std::string("尚未指定更名类型"));
  }

  void pauseAndStopALongRenameThenUndoWhatWasDone() {
    // Forty files, f100.txt to f139.txt, all starting with 'f'.
    for (int i = 0; i < 40; ++i) files_->write("f" + std::to_string(100 + i) + ".txt");
    auto w = OpenWindow(settingsPath());
    QVERIFY(RunAndWait(*w, [&] {
      w->SetTreeFolder(QString::fromStdString(files_->path()));
      w->ReadTreeFolderCommand();
    }));
    // Each entry takes a while, so the run is still going when the buttons are pressed.
    std::atomic<int> processed{0};
    // The counter is atomic because this thread reads it while the run updates it; the 20 ms sleep
    // makes each entry slow.
    w->workspace().onProcessed = [&processed](const std::string&, const std::string&, bool) {
      ++processed;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    SelectPanel(*w, u"超级按钮替换");
    setText(*w, u"编辑框替换源", QStringLiteral("f"));
    setText(*w, u"编辑框替换标", QStringLiteral("g"));

    QSignalSpy done(w.get(), &shell::MainWindow::operationFinished);
    w->StartRun(RunMode::Rename);
    // Waits until at least five entries are done and the 图片框更名 indicator shows.
    QTRY_VERIFY(processed >= 5);
    auto* box = Find<QWidget>(*w, u"图片框更名");
    QTRY_VERIFY(box->isVisible());

    // A second operation is refused while this one runs.
    w->StartUndo();
    QCOMPARE(U(LastBalloon(*w).text), std::string("另一项操作正在进行，请等待其完成或停止它。"));

    // The state is Paused at once, but the 已暂停 balloon arrives later, hence QTRY.
    QTest::mouseClick(Find<QToolButton>(*w, u"超级按钮暂停"), Qt::LeftButton);
    QCOMPARE(w->workspace().control.State(), RunState::Paused);
    QTRY_COMPARE(U(LastBalloon(*w).title), std::string("已暂停"));
    // While paused, the counter must not move for 200 ms, and the operation still counts as
    // running.
    const int pausedAt = processed;
    QTest::qWait(200);
    QCOMPARE(processed.load(), pausedAt);
    QVERIFY(w->OperationRunning());

    // Stop hides the indicator at once; operationFinished arrives later.
    QTest::mouseClick(Find<QToolButton>(*w, u"超级按钮停止"), Qt::LeftButton);
    QVERIFY(!box->isVisible());
    QVERIFY(done.wait(10000));
    QCoreApplication::processEvents();
    // After RefreshTick, the pause button must no longer be down.
    w->RefreshTick();
    QVERIFY(!Find<QToolButton>(*w, u"超级按钮暂停")->isChecked());

    // Counts renamed files on disk; the bounds show the run got past its first entries and stopped
    // before all forty.
    int renamed = 0;
    for (const auto& name : files_->list()) renamed += name[0] == 'g';
    QVERIFY2(renamed >= 4 && renamed < 40, std::to_string(renamed).c_str());
    // The status text must report exactly that count, and the list must show the same number of
    // new names.
    QVERIFY2(U(w->StatusText()).starts_with("更名完毕\r\n" + std::to_string(renamed) + " 个文件参与执行"),
             U(w->StatusText()).c_str());
    int rowsRenamed = 0;
    for (const auto& name : ColumnTexts(*w, kColName)) rowsRenamed += name[0] == 'g';
    QCOMPARE(rowsRenamed, renamed);

    // The hook is removed so the undo runs without delay; every file must get back its 'f' name.
    w->workspace().onProcessed = nullptr;
    QVERIFY(RunAndWait(*w, [&] { w->StartUndo(); }));
    for (const auto& name : files_->list()) QCOMPARE(name[0], 'f');
  }

  void pauseAndResumeAnUndo() {
    for (int i = 0; i < 5; ++i) files_->write("f" + std::to_string(i) + ".txt");
    auto w = openOnFiles();
    QVERIFY(w);
    SelectPanel(*w, u"超级按钮替换");
    setText(*w, u"编辑框替换源", QStringLiteral("f"));
    setText(*w, u"编辑框替换标", QStringLiteral("g"));
    // All five files are renamed from f to g before the undo.
    QVERIFY(RunAndWait(*w, [&] { w->StartRun(RunMode::Rename); }));
    QCOMPARE(Sorted(files_->list()), (std::vector<std::string>{"g0.txt", "g1.txt", "g2.txt", "g3.txt", "g4.txt"}));

    QSignalSpy done(w.get(), &shell::MainWindow::operationFinished);
    RunControl& control = w->workspace().control;
    // The undo's first record waits for the list, which this thread holds from before the
    // start until the undo has set its state to running; the pause then stands before the
    // next record at the latest.
    w->workspace().list.ReadRows([&](const auto&) {
      w->StartUndo();
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      // Spins until the undo reports Running, with a 20-second limit so the wait cannot hang.
      while (control.State() != RunState::Running && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
      control.SetState(RunState::Paused);
      return 0;
    });
    QTRY_COMPARE(U(LastBalloon(*w).title), std::string("已暂停"));
    QCOMPARE(U(LastBalloon(*w).text), std::string("您已暂停了撤销操作。\r\n您现在可以做的就是继续或者停止。"));
    QTest::qWait(100);
    QVERIFY(w->OperationRunning());
    int undone = 0;
    for (const auto& name : files_->list()) undone += name[0] == 'f';
    // At most one file may be back to 'f' before the pause took hold.
    QVERIFY2(undone <= 1, std::to_string(undone).c_str());

    // Resumed lets the undo go on; it must finish with all five names restored.
    control.SetState(RunState::Resumed);
    QVERIFY(done.wait(10000));
    QCOMPARE(Sorted(files_->list()), (std::vector<std::string>{"f0.txt", "f1.txt", "f2.txt", "f3.txt", "f4.txt"}));
  }

  void dropsLoadOnceAndIgnoreTheFilter() {
    files_->write("a.txt");
    files_->write("b.ini");
    files_->write("D/inner.txt");
    auto w = OpenWindow(settingsPath());
    // A filter that would refuse everything: drops never use it.
    Find<QCheckBox>(*w, u"选择框允许过滤")->setChecked(true);
    Find<QCheckBox>(*w, u"选择框按大小")->setChecked(true);
    setText(*w, u"编辑框尺寸", QStringLiteral("100"));
    QWidget* viewport = Find<QTableView>(*w, u"列表框")->viewport();
    const QString root = QString::fromStdString(files_->path());
    QVERIFY(RunAndWait(*w, [&] {
      // DeliverDrop hands the three paths to the list's viewport; the folder D is listed as
      // itself.
      QVERIFY(shell::DeliverDrop(viewport, {root + QStringLiteral("/a.txt"), root + QStringLiteral("/b.ini"),
                                            root + QStringLiteral("/D")}));
    }));
    QCOMPARE(Sorted(ColumnTexts(*w, kColName)), (std::vector<std::string>{"D", "a.txt", "b.ini"}));
    // The whole drop gives a single summary balloon, not one for each path.
    int summaries = 0;
    for (const auto& t : BalloonTitles(*w)) summaries += t == "任务已经完成";
    QCOMPARE(summaries, 1);

    // With 遍历子目录 the folder's contents come too; a drop onto a list with rows adds to
    // them unless 拖放文件前清空 is ticked.
    Find<QCheckBox>(*w, u"选择框遍历子目录")->setChecked(true);
    // With 遍历子目录 ticked, dropping D again adds D and inner.txt after the three rows already there,
    // five in all.
    QVERIFY(RunAndWait(*w, [&] { shell::DeliverDrop(viewport, {root + QStringLiteral("/D")}); }));
    auto names = ColumnTexts(*w, kColName);
    QCOMPARE(names.size(), std::size_t{5});
    QCOMPARE(std::vector<std::string>(names.begin() + 3, names.end()), (std::vector<std::string>{"D", "inner.txt"}));
    w->Action(QStringLiteral("&1、拖放文件前清空"))->trigger();
    QVERIFY(RunAndWait(*w, [&] { shell::DeliverDrop(viewport, {root + QStringLiteral("/D")}); }));
    // With 拖放文件前清空 ticked, the list is emptied first and only D and inner.txt remain.
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"D", "inner.txt"}));
  }

  // Reading from the tree applies the type filter with suffix txt and prefix *, which keeps a.txt
  // and c.txt and drops b.ini.
  void treeReadsApplyTheFilter() {
    files_->write("a.txt", "12345");
    files_->write("b.ini");
    files_->write("c.txt");
    auto w = OpenWindow(settingsPath());
    Find<QCheckBox>(*w, u"选择框允许过滤")->setChecked(true);
    Find<QCheckBox>(*w, u"选择框按类型")->setChecked(true);
    setText(*w, u"编辑框后缀", QStringLiteral("txt"));
    setText(*w, u"编辑框前缀", QStringLiteral("*"));
    QVERIFY(RunAndWait(*w, [&] {
      w->SetTreeFolder(QString::fromStdString(files_->path()));
      w->Action(QStringLiteral("&4、读入文件"))->trigger();
    }));
    QCOMPARE(Sorted(ColumnTexts(*w, kColName)), (std::vector<std::string>{"a.txt", "c.txt"}));
  }

  void filterPageHandlers() {
    auto w = OpenWindow(settingsPath());
    // The window is made active, since the focus checks below need it.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));

    QTest::mouseClick(Find<QWidget>(*w, u"链接框输入过滤"), Qt::LeftButton);
    QCOMPARE(U(LastBalloon(*w).title), std::string("过滤文件"));

    auto* byType = Find<QCheckBox>(*w, u"选择框按类型");
    auto* suffix = Find<QLineEdit>(*w, u"编辑框后缀");
    QTest::mouseClick(byType, Qt::LeftButton);
    QCOMPARE(U(LastBalloon(*w).title), std::string("多后缀过滤"));
    // Ticking 按类型 shows help and moves focus to the suffix edit.
    QTRY_VERIFY(suffix->hasFocus());
    // Leaving with both texts empty switches the type test off with a warning.
    Find<QLineEdit>(*w, u"编辑框尺寸")->setFocus();
    QTRY_VERIFY(!byType->isChecked());
    QCOMPARE(U(LastBalloon(*w).text), std::string("您设定了按照类型过滤，但是您没有指定后缀或前缀的类型！"));

    // Size 0 with 小于 becomes 1.
    auto* size = Find<QLineEdit>(*w, u"编辑框尺寸");
    auto* direction = Find<QComboBox>(*w, u"组合框尺寸方向");
    size->setText(QStringLiteral("0"));
    // activated is emitted by hand because setCurrentIndex does not emit it; choosing index 2 with
    // size 0 raises the size to 1 and shows the 设置错误 popup.
    direction->setCurrentIndex(2);
    Q_EMIT direction->activated(2);
    QCOMPARE(size->text(), QStringLiteral("1"));
    QCOMPARE(U(w->center().Popups().back().title), std::string("设置错误"));
    // A size of 0.5 is kept, so only 0 is raised.
    size->setText(QStringLiteral("0.5"));
    Q_EMIT direction->activated(2);
    QCOMPARE(size->text(), QStringLiteral("0.5"));

    // Ticking 忽略大小 lowers the typed prefix.
    auto* ignoreCase = Find<QCheckBox>(*w, u"选择框忽略大小");
    // The box starts ticked; it is cleared, the prefix is typed, and ticking it again lowers the
    // Latin letters while 中 stays.
    QVERIFY(ignoreCase->isChecked());
    QTest::mouseClick(ignoreCase, Qt::LeftButton);
    setText(*w, u"编辑框前缀", QStringLiteral("AbC中"));
    QTest::mouseClick(ignoreCase, Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>(*w, u"编辑框前缀")->text(), QStringLiteral("abc中"));

    // 忽略文件 and 忽略目录 exclude each other.
    auto* files = Find<QCheckBox>(*w, u"选择框忽略文件");
    auto* folders = Find<QCheckBox>(*w, u"选择框忽略目录");
    // Ticking 忽略目录 after 忽略文件 clears 忽略文件.
    QTest::mouseClick(files, Qt::LeftButton);
    QTest::mouseClick(folders, Qt::LeftButton);
    QVERIFY(folders->isChecked());
    QVERIFY(!files->isChecked());

    // Right clicks give help.
    QTest::mouseClick(Find<QWidget>(*w, u"单选框TB"), Qt::RightButton);
    QCOMPARE(U(LastBalloon(*w).title), std::string("何谓TB?"));
    QTest::mouseClick(Find<QWidget>(*w, u"选择框属性包含"), Qt::RightButton);
    QCOMPARE(U(w->center().Popups().back().title), std::string("关于属性包含"));
    QVERIFY(!Find<QCheckBox>(*w, u"选择框属性包含")->isChecked());

    // A right click on the date box's text switches between calendar and spin style.
    auto* date = Find<QDateTimeEdit>(*w, u"日期框");
    const bool calendar = date->calendarPopup();
    // A right click on the inner line edit and a right click on the box itself each toggle the
    // style, back to where it started.
    QTest::mouseClick(date->findChild<QLineEdit*>(), Qt::RightButton, {}, QPoint(4, 4));
    QCOMPARE(date->calendarPopup(), !calendar);
    QTest::mouseClick(date, Qt::RightButton, {}, QPoint(4, 4));
    QCOMPARE(date->calendarPopup(), calendar);

    SelectPanel(*w, u"超级按钮替换");
    QTest::mouseClick(Find<QWidget>(*w, u"链接框全局替换"), Qt::LeftButton);
    QCOMPARE(U(LastBalloon(*w).title), std::string("替换更名"));
  }

  void editingANameRenamesTheFile() {
    files_->write("old.txt");
    files_->write("taken.txt");
    auto w = OpenWindow(settingsPath());
    QVERIFY(RunAndWait(*w, [&] {
      w->SetTreeFolder(QString::fromStdString(files_->path()));
      w->ReadTreeFolderCommand();
    }));
    auto* model = Find<QTableView>(*w, u"列表框")->model();
    const auto names = ColumnTexts(*w, kColName);
    const int row = static_cast<int>(std::find(names.begin(), names.end(), "old.txt") - names.begin());
    // Name cells are editable, and setData renames the file on disk, here old.txt to 新.txt.
    QVERIFY(model->flags(model->index(row, 0)) & Qt::ItemIsEditable);
    QVERIFY(model->setData(model->index(row, 0), QStringLiteral("新.txt")));
    QCOMPARE(files_->list(), (std::vector<std::string>{"taken.txt", "新.txt"}));
    QCOMPARE(U(w->workspace().list.Text(row, kColName)), std::string("新.txt"));
    // The name of another file: refused, the row keeps its name.
    QVERIFY(!model->setData(model->index(row, 0), QStringLiteral("taken.txt")));
    // A name with a ../ part is refused as well, and the cell and the folder stay as they were.
    QVERIFY(!model->setData(model->index(row, 0), QStringLiteral("../escape.txt")));
    QCOMPARE(model->data(model->index(row, 0)).toString(), QStringLiteral("新.txt"));
    QCOMPARE(files_->list(), (std::vector<std::string>{"taken.txt", "新.txt"}));
  }
};

// QTEST_MAIN creates the application object and runs each private slot as a case.
QTEST_MAIN(WindowOperationsTest)
#include "window_operations_test.moc"
