// The window as a user meets it: direct actions only on a highlighted row, Chinese
// buttons and an empty title in questions, blank names refused in place, the tree on the
// start folder, reasons given for commands that cannot run, accessible names everywhere,
// whole texts after 自动列宽, and the folder's rows in name order.
#include "shell/window_fixture.h"

#include "filelist/row_text.h"
#include "platform/file_system.h"
#include "shell/widgets.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollBar>
#include <QToolButton>
#include <QLabel>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// Leaves the list with a current row that is not highlighted, as keyboard focus passing
// through it does.
void focusThroughList(shell::MainWindow& w) {
  auto* list = Find<QTableView>(w, u"列表框");
  QApplication::setActiveWindow(&w);
  list->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  if (!list->currentIndex().isValid())
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
  QVERIFY(list->currentIndex().isValid());
  QVERIFY(!list->selectionModel()->isRowSelected(list->currentIndex().row(), {}));
}

}  // namespace

class WindowUsageTest : public WindowTest {
  Q_OBJECT

 private Q_SLOTS:
  void directActionsNeedAHighlightedRow_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("link");
    QTest::newRow("媒体") << QStringLiteral("超级按钮媒体") << QStringLiteral("链接框直接更名媒体");
    QTest::newRow("增强") << QStringLiteral("超级按钮增强") << QStringLiteral("链接框直接更名增强");
  }
  void directActionsNeedAHighlightedRow() {
    QFETCH(QString, button);
    QFETCH(QString, link);
    files_->write("a.mp3", std::string(64, '\xFF'));
    files_->write("b.mp3", std::string(64, '\xFF'));
    platform::FileTimes before{};
    const auto readBefore = platform::ReadFileTimes(G(files_->path() + "/a.mp3"));
    QVERIFY(readBefore.ok());
    before = *readBefore;
    auto w = openOnFiles();
    QVERIFY(w);
    SelectPanel(*w, reinterpret_cast<const char16_t*>(button.utf16()));
    if (auto* time = w->findChild<QAbstractButton*>(QStringLiteral("选择框修改修改时间"))) {
      time->click();
      w->findChild<QLineEdit*>(QStringLiteral("编辑框修改时间_小时"))->setText(QStringLiteral("3"));
    }
    focusThroughList(*w);
    const std::size_t balloons = w->center().Balloons().size();
    QTest::mouseClick(w->findChild<QWidget*>(link), Qt::LeftButton);
    QTRY_COMPARE(w->center().Balloons().size(), balloons + 1);
    QCOMPARE(U(LastBalloon(*w).title), std::string("尚未选择文件"));
    QTRY_VERIFY(!w->OperationRunning());
    QCOMPARE(files_->list(), (std::vector<std::string>{"a.mp3", "b.mp3"}));
    platform::FileTimes after{};
    const auto readAfter = platform::ReadFileTimes(G(files_->path() + "/a.mp3"));
    QVERIFY(readAfter.ok());
    after = *readAfter;
    QCOMPARE(after[2].hour, before[2].hour);
    QCOMPARE(after[2].minute, before[2].minute);
  }

  // Standard buttons in Chinese; an empty title leaves the title bar empty instead of
  // showing the program's name.
  void questionsHaveChineseButtonsAndAnEmptyTitle() {
    auto w = OpenWindow(settingsPath());
    QStringList texts;
    QString title = QStringLiteral("unset");
    QTimer::singleShot(0, w.get(), [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      title = box->windowHandle() ? box->windowHandle()->title() : box->windowTitle();
      box->button(QMessageBox::No)->click();
    });
    const int answer = w->center().ShowMessageBox(G("您确定要退出程序吗?"), kMbYesNoQuestion, {});
    QCOMPARE(answer, kIdNo);
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));
    QCOMPARE(title.trimmed(), QString());

    texts.clear();
    QTimer::singleShot(0, w.get(), [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(w->center().ShowMessageBox(G("确定要刷新吗？"), kMbOkCancelQuestion, {}), kIdOk);
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
  }

  void inPlaceEditRefusesABlankName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("space") << QStringLiteral(" ");
    QTest::newRow("spaces") << QStringLiteral("   ");
    QTest::newRow("full-width space") << QStringLiteral("\u3000");
  }
  void inPlaceEditRefusesABlankName() {
    QFETCH(QString, name);
    files_->write("report.txt", "x");
    auto w = openOnFiles();
    QVERIFY(w);
    auto* list = Find<QTableView>(*w, u"列表框");
    QVERIFY(!list->model()->setData(list->model()->index(0, kColName), name, Qt::EditRole));
    QCOMPARE(files_->list(), (std::vector<std::string>{"report.txt"}));
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"report.txt"}));
    // An ordinary name still renames.
    QVERIFY(list->model()->setData(list->model()->index(0, kColName), QStringLiteral("报告.txt"), Qt::EditRole));
    QCOMPARE(files_->list(), (std::vector<std::string>{"报告.txt"}));
  }

  // The tree starts at its design width and shows the start folder, scrolled into view.
  void treeShowsTheStartFolderAtItsDesignWidth() {
    const std::string deep = files_->mkdir("一层/二层/三层/第四层的目录");
    auto w = OpenWindow(settingsPath(), deep);
    auto* tree = Find<QTreeView>(*w, u"目录树");
    QCOMPARE(tree->width(), 152);
    QCOMPARE(Find<QWidget>(*w, u"列表框")->x(), 157);
    QTRY_COMPARE(tree->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("第四层的目录"));
    // The folder's row is on screen and its name starts inside the tree's viewport.
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()).topLeft() + QPoint(8, 1)));
  }

  // Commands that cannot run say why.
  void readingWithoutAFolderSaysWhy() {
    auto w = OpenWindow(settingsPath());
    for (const QString& command : {QStringLiteral("&4、读入文件")}) {
      const std::size_t before = w->center().Balloons().size();
      w->Action(command)->trigger();
      QCOMPARE(w->center().Balloons().size(), before + 1);
      QCOMPARE(U(LastBalloon(*w).title), std::string("尚未选择目录"));
      QCOMPARE(LastBalloon(*w).icon, 2);
    }
    QVERIFY(!w->OperationRunning());
  }

  void aMissingStartPathLoadsNothingAndNamesThePath() {
    const std::string missing = files_->path() + "/不存在的目录";
    auto w = OpenWindow(settingsPath(), missing);
    QTRY_VERIFY_WITH_TIMEOUT(!w->OperationRunning() && !BalloonTitles(*w).empty() &&
                                 BalloonTitles(*w).back() == "目录不存在",
                             20000);
    QCOMPARE(QString::fromStdString(U(LastBalloon(*w).text)), QString::fromStdString("没有找到要读入的目录：\r\n" + missing));
    QCOMPARE(w->workspace().list.RowCount(), 0);
    QVERIFY(U(w->StatusText()).starts_with("载入完毕\r\n\r\n共载入 0 个文件\r\n"));
  }

  // A name that is no text in the system's encoding is left out and named in a balloon,
  // its stray bytes as \xNN, as the command line writes them.
  void unconvertibleNamesAreNamedWithTheirBytesEscaped() {
    files_->write("good.txt");
    files_->write("bad\xE9.txt");
    auto w = openOnFiles();
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(!BalloonTitles(*w).empty() && BalloonTitles(*w).back() == "文件名无法转换", 20000);
    QCOMPARE(QString::fromStdString(U(LastBalloon(*w).text)),
             QString::fromStdString("以下文件名无法在 GBK 与系统编码之间无损转换，未载入（共 1 个）：\r\n" + files_->path() +
                                    "/bad\\xE9.txt"));
    QCOMPARE(ColumnTexts(*w, kColName), std::vector<std::string>{"good.txt"});
  }

  // Every control on every page has an accessible name and its control name as its
  // description; the panel buttons switch pages through their accessible toggle.
  void everyControlHasAnAccessibleName() {
    auto w = OpenWindow(settingsPath());
    const auto isControl = [](QWidget* c) {
      if (c->objectName().startsWith(QStringLiteral("qt_")) || qobject_cast<QScrollBar*>(c)) return false;
      for (QWidget* p = c->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)) return false;
      if (auto* area = qobject_cast<QAbstractScrollArea*>(c->parentWidget()); area && area->viewport() == c)
        return false;
      return c->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(c) ||
             qobject_cast<shell::LinkLabel*>(c);
    };
    QStringList unnamed, undescribed;
    int checked = 0;
    for (QWidget* c : w->findChildren<QWidget*>()) {
      if (!isControl(c)) continue;
      ++checked;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
      QVERIFY(a);
      const QString name = c->accessibleName();
      // On Linux Qt reads a combo box's value as its name and its label through the
      // labelled-by relation.
      const bool combo = qobject_cast<QComboBox*>(c);
      if (name.isEmpty() || (!combo && a->text(QAccessible::Name) != name))
        unnamed << c->objectName() + QLatin1Char('/') + QString::fromLatin1(c->metaObject()->className());
      if (!c->objectName().isEmpty() && a->text(QAccessible::Description) != c->objectName()) undescribed << c->objectName();
    }
    QVERIFY(checked > 150);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(QStringLiteral(", "))));

    // Edits are named by the label beside them, not by their group's title.
    const struct {
      const char16_t* control;
      const char* name;
    } beside[] = {{u"编辑框主名", "新主名"}, {u"编辑框数字起始值", "开始值"}, {u"编辑框数字间隔值", "增加值"},
                  {u"编辑框数字位数", "位数"}};
    for (const auto& b : beside) {
      auto* c = Find<QWidget>(*w, b.control);
      QVERIFY(c);
      QCOMPARE(c->accessibleName(), QString::fromUtf8(b.name));
    }

    auto* common = Find<QToolButton>(*w, u"超级按钮常用");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(common);
    QVERIFY(a && a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(common->isChecked());
    QCOMPARE(Find<QStackedWidget>(*w, u"选择夹")->currentIndex(), 1);
    int down = 0;
    for (QToolButton* b : Find<QWidget>(*w, u"外形框超级按钮")->findChildren<QToolButton*>()) down += b->isChecked();
    QCOMPARE(down, 1);

    // The balloon and the popup read as their title and text while shown.
    w->center().TrayBalloon(G("提示标题"), G("提示正文"), 1);
    auto* balloon = w->findChild<QWidget*>(QStringLiteral("trayBalloonFrame"));
    QAccessibleInterface* b = QAccessible::queryAccessibleInterface(balloon);
    QCOMPARE(b->text(QAccessible::Name), QStringLiteral("提示标题"));
    QCOMPARE(b->text(QAccessible::Description), QStringLiteral("提示正文"));
    w->center().InfoPopup(G("帮助标题"), G("第一行\r\n第二行"), {}, {});
    QTRY_COMPARE(w->center().CurrentPopupPhase(), shell::PopupPhase::Shown);
    QAccessibleInterface* p = QAccessible::queryAccessibleInterface(w->center().PopupWindow());
    QCOMPARE(p->text(QAccessible::Name), QStringLiteral("帮助标题"));
    QCOMPARE(p->text(QAccessible::Description), QStringLiteral("第一行\n第二行"));
  }

  // After 自动列宽 no column text is cut: each column is as wide as its cells need, also
  // for rows appended later and for texts a preview changed.
  void autoSizedColumnsShowWholeTexts() {
    files_->write("WWWWWWWWWWWWWWWWWWWW.txt", std::string(1000, 'x'));
    files_->write("AB005.txt");
    files_->write("中文名称的文件.txt");
    auto w = openOnFiles();
    QVERIFY(w);
    auto* list = Find<QTableView>(*w, u"列表框");
    const auto checkFits = [&](bool command) {
      if (command) w->AutoSizeColumnsCommand();
      for (int c = 0; c < kColumnCount; ++c) {
        for (int r = 0; r < list->model()->rowCount(); ++r) {
          const QModelIndex index = list->model()->index(r, c);
          QStyleOptionViewItem option;
          option.initFrom(list);
          option.decorationSize = list->iconSize();
          const int needed = list->itemDelegateForIndex(index)->sizeHint(option, index).width();
          QVERIFY2(list->horizontalHeader()->sectionSize(c) >= needed,
                   qPrintable(QStringLiteral("column %1 row %2: %3").arg(c).arg(r).arg(index.data().toString())));
        }
      }
    };
    checkFits(true);
    // A preview's names (wide letters, as many bytes as before) are measured at its end.
    SelectPanel(*w, u"超级按钮替换");
    w->findChild<QAbstractButton*>(QStringLiteral("单选框替换主名"))->click();
    w->findChild<QLineEdit*>(QStringLiteral("编辑框替换源"))->setText(QStringLiteral("AB"));
    w->findChild<QLineEdit*>(QStringLiteral("编辑框替换标"))->setText(QStringLiteral("WM"));
    QVERIFY(RunAndWait(*w, [&] { w->StartRun(RunMode::Preview); }));
    QCOMPARE(ColumnTexts(*w, kColPreview)[0], std::string("WM005.txt"));
    checkFits(false);
    // A later, longer name, dropped in without clearing.
    files_->mkdir("more");
    files_->write("more/MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM.txt");
    QVERIFY(RunAndWait(*w, [&] {
      w->SetTreeFolder(QString::fromStdString(files_->path() + "/more"));
      w->Action(QStringLiteral("&2、读入文件前清空"))->trigger();
      w->ReadTreeFolderCommand();
    }));
    QCOMPARE(list->model()->rowCount(), 4);
    checkFits(true);
  }

  // At the design size and wider, every toolbar button shows, none behind an overflow menu.
  void toolbarShowsAllButtonsAtTheDesignSize() {
    auto w = OpenWindow(settingsPath());
    for (const QSize size : {QSize(694, 575), QSize(1280, 800)}) {
      w->resize(size);
      QCoreApplication::processEvents();
      auto* bar = Find<QToolBar>(*w, u"工具条");
      int shown = 0;
      for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        QWidget* button = bar->widgetForAction(a);
        QVERIFY2(button && button->isVisible(), qPrintable(a->text()));
        QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(a->text()));
        ++shown;
      }
      QCOMPARE(shown, 12);
      auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
      QVERIFY(!more || !more->isVisible());
    }
  }

  // The balloon is compact, sits above the status bar, keeps off the current row, and
  // goes away on its close button.
  void balloonIsCompactAndClosable() {
    for (int i = 0; i < 40; ++i) files_->write(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0')).toStdString());
    auto w = openOnFiles();
    QVERIFY(w);
    auto* list = Find<QTableView>(*w, u"列表框");
    std::string failures = G("以下文件更名失败：");
    for (int i = 0; i < 30; ++i) failures += "\r\nf" + std::to_string(i) + ".txt";
    w->center().TrayBalloon(G("更名失败"), failures, 3);
    auto* balloon = w->findChild<QWidget*>(QStringLiteral("trayBalloonFrame"));
    QVERIFY(balloon->isVisible());
    const QRect area = balloon->geometry();
    const QRect status = QRect(Find<QWidget>(*w, u"状态条")->mapTo(w.get(), QPoint(0, 0)),
                               Find<QWidget>(*w, u"状态条")->size());
    QVERIFY(!area.intersects(status));
    QVERIFY(area.right() <= w->width());
    QVERIFY(area.width() * area.height() * 4 < list->width() * list->height());

    // Over the current row: it moves off it.
    const QModelIndex last = list->indexAt(QPoint(5, list->viewport()->height() - 5));
    QVERIFY(last.isValid());
    list->setCurrentIndex(last);
    w->center().TrayBalloon(G("提示"), G("文字"), 1);
    const QRect row(list->viewport()->mapTo(w.get(), list->visualRect(last).topLeft()),
                    QSize(w->width(), list->visualRect(last).height()));
    QVERIFY(!balloon->geometry().intersects(row));

    auto* close = balloon->findChild<QToolButton*>(QStringLiteral("balloonClose"));
    QVERIFY(close && close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!balloon->isVisible());
  }

  // The popup's lines keep apart: a row of background between two lines of text.
  void popupLinesDoNotTouch() {
    auto w = OpenWindow(settingsPath());
    w->center().InfoPopup(G("标题"), G("国国国国国国国国\r\n国国国国国国国国"), {}, {});
    QTRY_COMPARE(w->center().CurrentPopupPhase(), shell::PopupPhase::Shown);
    auto* text = w->center().PopupWindow()->findChild<QLabel*>(QStringLiteral("标签文本"));
    const QImage image = text->grab().toImage();
    std::vector<bool> inked;
    for (int y = 0; y < image.height(); ++y) {
      bool ink = false;
      for (int x = 0; x < image.width() && !ink; ++x) ink = qBlue(image.pixel(x, y)) > 120 && qRed(image.pixel(x, y)) < 120;
      inked.push_back(ink);
    }
    // Two runs of inked rows, a quarter of the 12-pixel line clear between them.
    std::vector<std::pair<int, int>> runs;  // first and last inked row
    for (int y = 0; y < static_cast<int>(inked.size()); ++y) {
      if (!inked[static_cast<std::size_t>(y)]) continue;
      if (runs.empty() || runs.back().second != y - 1) runs.emplace_back(y, y);
      else runs.back().second = y;
    }
    QCOMPARE(runs.size(), std::size_t{2});
    QVERIFY2(runs[1].first - runs[0].second - 1 >= 3, qPrintable(QString::number(runs[1].first - runs[0].second - 1)));
  }

  // An address nothing can open is reported, not dropped.
  void anAddressNothingOpensIsReported() {
    auto w = OpenWindow(settingsPath());
    std::vector<std::string> tried;
    w->center().SetAddressOpener([&](const std::string& target) {
      tried.push_back(target);
      return false;
    });
    w->Action(QStringLiteral("&3、去发布页"))->trigger();
    QCOMPARE(tried.size(), std::size_t{1});
    QCOMPARE(U(LastBalloon(*w).title), std::string("无法打开"));
    QCOMPARE(LastBalloon(*w).text, G("没有找到可以打开它的程序：\r\n") + tried[0]);
  }

  // A photo series is numbered in name order, whatever order the file system keeps.
  void rowsComeInNameOrder() {
    for (const char* name : {"旅行-012.jpg", "旅行-010.jpg", "Readme.txt", "旅行-011.jpg", "a.txt", "_b.txt"})
      files_->write(name);
    auto w = openOnFiles();
    QVERIFY(w);
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"a.txt", "Readme.txt", "_b.txt", "旅行-010.jpg",
                                                                  "旅行-011.jpg", "旅行-012.jpg"}));
  }
};

QTEST_MAIN(WindowUsageTest)
#include "window_usage_test.moc"
