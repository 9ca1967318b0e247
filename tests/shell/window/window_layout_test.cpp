// Start-up, the settings file, panel switching, the splitter, the bars and the exit path.
#include "shell/window_fixture.h"

#include "platform/text_codec.h"

#include <QAction>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace corvanel;
using namespace corvanel::test;

// Each case gets a fresh folder, so no settings file carries over from one case to the next.
class WindowLayoutTest : public QObject {
  Q_OBJECT

 private:
  // The config/Corvanel folders do not exist at first, so a file found there later was created by
  // the window's own write.
  std::string settingsPath() const { return dir_->path() + "/config/Corvanel/Corvanel.ini"; }
  std::unique_ptr<TempDir> dir_;

 private Q_SLOTS:
  void init() { dir_ = std::make_unique<TempDir>(); }
  void cleanup() { dir_.reset(); }

  void startsWithTheDefaultsWhenThereIsNoSettingsFile() {
    auto w = OpenWindow(settingsPath());
    const struct {
      const char16_t* item;
      bool ticked;
    } expected[] = {{u"&1、显示工具条", true}, {u"&2、显示状态条", true}, {u"&3、保持前端", true},
                    {u"&1、禁止播放", false},  {u"&1、图像预览", true},   {u"&2、音乐预览", true},
                    {u"&3、文本预览", true},   {u"&3、退出询问", false},  {u"&6、沉默", false},
                    {u"&1、拖放文件前清空", false}, {u"&2、读入文件前清空", true}};
    // Each listed menu item must exist, be checkable and start in the default state listed above;
    // QVERIFY2 names any item that fails.
    for (const auto& e : expected) {
      QAction* a = w->Action(QString::fromUtf16(e.item));
      QVERIFY2(a && a->isCheckable(), qPrintable(QString::fromUtf16(e.item)));
      QCOMPARE(a->isChecked(), e.ticked);
    }
    QVERIFY(w->KeepOnTop());
    QCOMPARE(w->BackgroundPlayCount(), 0);
    QVERIFY(!Find<QToolBar>(*w, u"工具条")->isHidden());
    // Opening the window alone writes no settings file.
    QVERIFY(!dir_->exists("config/Corvanel/Corvanel.ini"));

    // The filter panel is shown, its button down, the area sized by 分组框拖放控制.
    auto* tabs = Find<QStackedWidget>(*w, u"选择夹");
    QVERIFY(!tabs->isHidden());
    QCOMPARE(tabs->currentIndex(), 0);
    // At start-up the filter page is shown at 528 by 194, and 超级按钮正则 exists but is not visible
    // inside the window.
    QCOMPARE(tabs->size(), QSize(528, 194));
    QVERIFY(Find<QToolButton>(*w, u"超级按钮过滤")->isChecked());
    QVERIFY(!Find<QToolButton>(*w, u"超级按钮正则")->isVisibleTo(w.get()));

    // The first balloon after start-up is the ready message, with icon 1.
    const auto balloon = w->center().Balloons().front();
    QCOMPARE(U(balloon.title), std::string("已经就绪"));
    QVERIFY(U(balloon.text).starts_with("程序已处于就绪状态。您可开始更名之旅啦！\r\nQuenby工作室 "));
    QCOMPARE(balloon.icon, 1);
  }

  // The first window lives in its own scope, so it is destroyed before the file is read and
  // checked.
  void switchesAreWrittenWhenToggledAndRestoredAtStartUp() {
    {
      auto w = OpenWindow(settingsPath());
      w->Action(QStringLiteral("&1、拖放文件前清空"))->trigger();
      w->Action(QStringLiteral("&2、读入文件前清空"))->trigger();
      w->Action(QStringLiteral("&6、沉默"))->trigger();
      w->Action(QStringLiteral("&1、禁止播放"))->trigger();
      w->Action(QStringLiteral("&3、保持前端"))->trigger();
      QVERIFY(!w->KeepOnTop());
      QCOMPARE(w->BackgroundPlayCount(), 2);
    }
    // The file is read as raw bytes; G converts each expected block to the file's text form before
    // the search, and the \r\n line ends must match exactly.
    const std::string ini = dir_->read("config/Corvanel/Corvanel.ini");
    for (const char* line : {"[输入文件]\r\n拖放前清空=真\r\n读入前清空=假\r\n", "[关闭系统]\r\n是否提示=假\r\n",
                             "[背景音乐]\r\n是否播放=真\r\n", "[保持前端]\r\n是否保持=假\r\n"})
      QVERIFY2(ini.find(G(line)) != std::string::npos, line);

    // A second window on the same file must show every switch as it was left.
    auto w = OpenWindow(settingsPath());
    QVERIFY(w->Action(QStringLiteral("&1、拖放文件前清空"))->isChecked());
    QVERIFY(!w->Action(QStringLiteral("&2、读入文件前清空"))->isChecked());
    QVERIFY(w->Action(QStringLiteral("&6、沉默"))->isChecked());
    QVERIFY(w->Action(QStringLiteral("&1、禁止播放"))->isChecked());
    QCOMPARE(w->BackgroundPlayCount(), 2);
    QVERIFY(!w->KeepOnTop());
    QVERIFY(!w->Action(QStringLiteral("&3、保持前端"))->isChecked());
  }

  // Values other than 真 and 假 follow each key's rule: 是否保持=1 leaves 保持前端 unticked because only 真
  // ticks it, while 是否显示=1 keeps the status bar because only 假 clears it.
  void valuesOtherThanTheTwoTextsFollowEachKeysRule() {
    dir_->write("config/Corvanel/Corvanel.ini",
                G("[保持前端]\r\n是否保持=1\r\n[状态条]\r\n是否显示=1\r\n[程序操作]\r\n关闭询问=真\r\n"));
    auto w = OpenWindow(settingsPath());
    QVERIFY(!w->Action(QStringLiteral("&3、保持前端"))->isChecked());  // only "真" ticks it
    QVERIFY(w->Action(QStringLiteral("&2、显示状态条"))->isChecked());  // only "假" clears it
    QVERIFY(w->Action(QStringLiteral("&3、退出询问"))->isChecked());
  }

  void panelButtonsSwitchAndFoldThePanelArea() {
    auto w = OpenWindow(settingsPath());
    auto* tabs = Find<QStackedWidget>(*w, u"选择夹");
    auto* list = Find<QTableView>(*w, u"列表框");
    auto* strip = Find<QWidget>(*w, u"外形框超级按钮");
    auto* common = Find<QToolButton>(*w, u"超级按钮常用");
    auto* del = Find<QToolButton>(*w, u"超级按钮删除");
    // The bottom edge of the button strip, where the panel area starts.
    const int stripBottom = strip->y() + strip->height();

    // The first click on 常用 shows page 1 at 415 by 286 right below the strip, and the list is
    // pushed down by that height.
    QTest::mouseClick(common, Qt::LeftButton);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(tabs->size(), QSize(415, 286));
    QCOMPARE(tabs->y(), stripBottom);
    QCOMPARE(list->y(), stripBottom + 286);
    QVERIFY(!Find<QToolButton>(*w, u"超级按钮过滤")->isChecked());

    QTest::mouseClick(common, Qt::LeftButton);  // pressed again: folded
    QVERIFY(tabs->isHidden());
    QVERIFY(!common->isChecked());
    // Folded, the area gives up its room: the list starts at the strip and reaches down to the top
    // of the status bar.
    QCOMPARE(list->y(), stripBottom);
    const int statusTop = Find<QWidget>(*w, u"状态条")->y();
    QCOMPARE(list->y() + list->height(), statusTop);

    // Unfolds and then switches to 删除; only the pressed button stays down.
    QTest::mouseClick(common, Qt::LeftButton);
    QTest::mouseClick(del, Qt::LeftButton);
    QVERIFY(!common->isChecked());
    QVERIFY(del->isChecked());
    QCOMPARE(tabs->currentIndex(), 3);
    QCOMPARE(tabs->size(), QSize(368, 144));

    const struct {
      const char16_t* button;
      int page;
      QSize size;
    } pages[] = {{u"超级按钮替换", 2, {304, 96}},  {u"超级按钮大小写", 4, {272, 120}},
                 {u"超级按钮清除", 5, {336, 152}},  {u"超级按钮插入", 6, {464, 80}},
                 {u"超级按钮增强", 7, {464, 224}},  {u"超级按钮媒体", 8, {339, 313}},
                 {u"超级按钮互调", 9, {440, 88}},   {u"超级按钮拼音", 10, {514, 84}},
                 {u"超级按钮其他", 11, {403, 78}}};
    // For each remaining button, checks the page index, the area's size, and that the list starts
    // right under the area.
    for (const auto& p : pages) {
      QTest::mouseClick(Find<QToolButton>(*w, p.button), Qt::LeftButton);
      QCOMPARE(tabs->currentIndex(), p.page);
      QCOMPARE(tabs->size(), p.size);
      QCOMPARE(list->y(), tabs->y() + p.size.height());
    }
  }

  void splitterMovesTheRightHandSide() {
    auto w = OpenWindow(settingsPath());
    auto* list = Find<QTableView>(*w, u"列表框");
    auto* strip = Find<QWidget>(*w, u"外形框超级按钮");
    auto* tabs = Find<QStackedWidget>(*w, u"选择夹");
    auto* tree = Find<QTreeView>(*w, u"目录树");
    const int clientWidth = w->centralWidget()->width();
    // With the tree at 200 wide and the splitter at x 200, the strip, panel area and list start at
    // 205 and fill the rest of the client width.
    w->SplitterMoved(200);
    QCOMPARE(tree->width(), 200);
    QCOMPARE(Find<QWidget>(*w, u"分隔条")->x(), 200);
    QCOMPARE(strip->x(), 205);
    QCOMPARE(tabs->x(), 205);
    QCOMPARE(list->x(), 205);
    QCOMPARE(list->width(), clientWidth - 205);
    QCOMPARE(strip->width(), clientWidth - 205);
    // A resize keeps the left edges.
    w->resize(w->width() + 100, w->height());
    // QTRY waits for the layout to follow the resize; the extra 100 pixels go to the list's width.
    QTRY_COMPARE(list->width(), clientWidth + 100 - 205);
    QCOMPARE(list->x(), 205);
  }

  void hidingTheBarsGivesTheirRoomToTreeAndList() {
    auto w = OpenWindow(settingsPath());
    auto* tree = Find<QTreeView>(*w, u"目录树");
    auto* list = Find<QTableView>(*w, u"列表框");
    auto* strip = Find<QWidget>(*w, u"外形框超级按钮");
    const int bar = Find<QToolBar>(*w, u"工具条")->height();
    // The toolbar is at least 28 high, and the tree starts right under it.
    QVERIFY(bar >= 28);
    QCOMPARE(tree->y(), bar);
    const int treeHeight = tree->height(), listHeight = list->height();

    // Hiding the toolbar moves the tree, strip and splitter to the top, and the tree grows by the
    // bar's height.
    w->Action(QStringLiteral("&1、显示工具条"))->trigger();
    QCOMPARE(tree->y(), 0);
    QCOMPARE(strip->y(), 0);
    QCOMPARE(Find<QWidget>(*w, u"分隔条")->y(), 0);
    QCOMPARE(tree->height(), treeHeight + bar);

    // Hiding the status bar adds 20 more pixels to both the tree and the list.
    w->Action(QStringLiteral("&2、显示状态条"))->trigger();
    QVERIFY(Find<QWidget>(*w, u"状态条")->isHidden());
    QCOMPARE(tree->height(), treeHeight + bar + 20);
    QCOMPARE(list->height(), listHeight + bar + 20);
  }

  void exitAsksWhenTheSwitchIsTicked() {
    auto w = OpenWindow(settingsPath());
    // Without the switch, ConfirmExit returns true and no tray icon is installed.
    QVERIFY(w->ConfirmExit());  // no question by default
    QVERIFY(!w->center().TrayIconInstalled());

    auto w2 = OpenWindow(settingsPath());
    // With the switch ticked, the answer kIdNo refuses the close: the window stays visible and a
    // tray icon shows the 关闭询问 balloon; kIdYes then closes it and removes the icon.
    w2->Action(QStringLiteral("&3、退出询问"))->trigger();
    w2->center().SetAutomaticAnswer(kIdNo);
    QVERIFY(!w2->close());
    QVERIFY(w2->isVisible());
    QVERIFY(w2->center().TrayIconInstalled());
    QCOMPARE(BalloonTitles(*w2).back(), std::string("关闭询问"));
    w2->center().SetAutomaticAnswer(kIdYes);
    QVERIFY(w2->close());
    QVERIFY(!w2->center().TrayIconInstalled());
  }

  // Panel buttons and toolbar buttons share one click sound; a toolbar click plays it
  // even when its command then refuses.
  void panelAndToolbarClicksPlayTheClickSound() {
    auto w = OpenWindow(settingsPath());
    // Counts are taken relative to this value, so sounds played while opening do not matter.
    const int before = w->center().ClickSoundsPlayed();
    QTest::mouseClick(Find<QToolButton>(*w, u"超级按钮常用"), Qt::LeftButton);
    QCOMPARE(w->center().ClickSoundsPlayed(), before + 1);
    QTest::mouseClick(Find<QToolButton>(*w, u"超级按钮常用"), Qt::LeftButton);  // folds the area
    QCOMPARE(w->center().ClickSoundsPlayed(), before + 2);
    const auto actions = Find<QToolBar>(*w, u"工具条")->actions();
    // On an empty list the toolbar's first action is refused with the 尚未载入文件名 popup, yet the click
    // sound still counts.
    QVERIFY(RunAndWait(*w, [&] { actions[0]->trigger(); }));  // empty list: refused
    QCOMPARE(U(w->center().Popups().back().title), std::string("尚未载入文件名"));
    QCOMPARE(w->center().ClickSoundsPlayed(), before + 3);
    // The menu's commands play nothing.
    w->Action(QStringLiteral("&4、自动列宽"))->trigger();
    QCOMPARE(w->center().ClickSoundsPlayed(), before + 3);
  }

  // Hidden to the tray, the window can still be closed from the tray's menu, and the
  // program then ends as with any other exit.
  void exitFromTheTrayMenuWhileHiddenEndsTheProgram() {
    // The window as the program makes it: its exit ends the application's event loop.
    auto w = std::make_unique<shell::MainWindow>(shell::MainWindow::Options{settingsPath(), {}});
    w->show();
    w->RunStartup({});
    // Runs only once exec has started, so hiding to the tray and the exit both happen inside the
    // application's own event loop.
    QTimer::singleShot(0, w.get(), [&w] {
      w->center().ToggleMainWindow();
      w->Action(QStringLiteral("&9、退出程序"))->trigger();
    });
    // If the window never ends the loop, this ends it with 99, so the QCOMPARE fails instead of
    // hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!w->center().TrayIconInstalled());
  }

  void toolbarAndMenuCarryTheirTexts() {
    auto w = OpenWindow(settingsPath());
    const auto actions = Find<QToolBar>(*w, u"工具条")->actions();
    // The 15 toolbar entries include separators at 4, 8 and 13.
    QCOMPARE(actions.size(), 15);
    for (int i : {4, 8, 13}) QVERIFY(actions[i]->isSeparator());
    QCOMPARE(actions[0]->text(), QStringLiteral("开始更名"));
    QCOMPARE(actions[14]->toolTip(), QStringLiteral("退出本软件。这将终止批量更名的应用。"));
    QVERIFY(actions[9]->isEnabled());  // 移动文件
    QCOMPARE(w->Action(QStringLiteral("&1、开始更名"))->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(w->Action(QStringLiteral("&1、拖放文件前清空"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
    QCOMPARE(w->Action(QStringLiteral("&9、退出程序"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F9));
    QVERIFY(w->Action(QStringLiteral("&1、关机"))->isEnabled());
    QVERIFY(!w->Action(QStringLiteral("&7、捐助软件"))->isEnabled());
    QCOMPARE(w->windowTitle(), QStringLiteral("Quenby系列之Corvanel v1.5.5.1209"));
  }
};

// QTEST_MAIN creates the application object and runs each private slot as a case.
QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
