// The 删除, 清除, 插入, 互调 and 其他 pages driven as a user would: controls set with clicks
// and typing, a preview read from the list, and the pages' handlers and help links.
#include "shell/window_fixture.h"

#include "engine/panel.h"
#include "engine/swap_panel.h"
#include "run/panel_registry.h"
#include "shell/pages/pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <filesystem>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// Finds the widget by object name and clicks it 6 pixels in from its left edge at half its height,
// so the point also falls inside narrow controls; if the name is not found, QVERIFY2 records the
// name as the failure and returns only from this helper.
void click(shell::MainWindow& w, const char16_t* name) {
  auto* widget = Find<QWidget>(w, name);
  QVERIFY2(widget, QString::fromUtf16(name).toUtf8().constData());
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
}

// Clears the edit with select-all and Delete, then types key by key so the edit's validator and
// change handlers see user input; for example, "a3b" typed into a position box ends as "3", and an
// empty text just leaves the box cleared.
void type(shell::MainWindow& w, const char16_t* name, const QString& text) {
  auto* edit = Find<QLineEdit>(w, name);
  QVERIFY(edit);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// These return the title and text of the latest balloon as std::string, so checks can compare them
// with narrow UTF-8 literals.
std::string balloonTitle(shell::MainWindow& w) { return U(LastBalloon(w).title); }
std::string balloonText(shell::MainWindow& w) { return U(LastBalloon(w).text); }

}  // namespace

// Each test function gets its own settings folder, file folder and window, created in init and
// open and released in cleanup.
class EditPagesTest : public QObject {
  Q_OBJECT

 private:
  // Holds the settings file Corvanel.ini, kept apart from the files being renamed so the file list
  // only shows `names`.
  std::unique_ptr<TempDir> home_;
  std::unique_ptr<TempDir> files_;
  std::unique_ptr<shell::MainWindow> w_;

  // Opens the window on the folder holding `names` and selects a panel.
  void open(const std::vector<std::string>& names, const char16_t* button) {
    // A placeholder "x" is written only for missing names, so a file a test has already written
    // with real content, such as notes.txt, keeps that content.
    for (const auto& name : names)
      if (!std::filesystem::exists(files_->path() + "/" + name)) files_->write(name, "x");
    w_ = OpenWindow(home_->path() + "/Corvanel.ini");
    QVERIFY(RunAndWait(*w_, [&] {
      w_->SetTreeFolder(QString::fromStdString(files_->path()));
      w_->ReadTreeFolderCommand();
    }));
    // The list must hold exactly the given files before the panel is chosen; a stray file would
    // shift every preview check.
    QCOMPARE(w_->workspace().list.RowCount(), static_cast<int>(names.size()));
    SelectPanel(*w_, button);
  }

  // The preview of the row named `name` after a preview run.
  std::string preview(const std::string& name) {
    // Sentinel strings instead of a failed check make QCOMPARE print the mismatch and let the test
    // go on; the two columns are matched by row index.
    if (!RunAndWait(*w_, [&] { w_->StartRun(RunMode::Preview); })) return "<timeout>";
    const auto names = ColumnTexts(*w_, kColName);
    const auto previews = ColumnTexts(*w_, kColPreview);
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return previews[i];
    return "<no row>";
  }

 private Q_SLOTS:
  // Qt calls this before every test function, so each starts with empty folders.
  void init() {
    home_ = std::make_unique<TempDir>();
    files_ = std::make_unique<TempDir>();
  }
  // The window is dropped before the folders it points at are removed, in the reverse order of
  // creation.
  void cleanup() {
    w_.reset();
    files_.reset();
    home_.reset();
  }

  // Every control a run reads is on its page under its control name, with the form
  // default, and everything shown lies inside the main group box.
  void pagesHoldTheirControlsInsideTheirBox_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("删除") << int(kPageDelete);
    QTest::newRow("清除") << int(kPageClear);
    QTest::newRow("插入") << int(kPageInsert);
    QTest::newRow("互调") << int(kPageSwap);
    QTest::newRow("其他") << int(kPageOther);
  }
  void pagesHoldTheirControlsInsideTheirBox() {
    QFETCH(int, page);
    w_ = OpenWindow(home_->path() + "/Corvanel.ini");
    // Pages are looked up by the object name "页面" followed by their index, which is the same index
    // PanelTable and PageLayouts use.
    auto* pageWidget = w_->findChild<QWidget*>(QStringLiteral("页面%1").arg(page));
    QVERIFY(pageWidget);
    const auto defaults = PanelTable()[static_cast<std::size_t>(page)].makeSettings();
    // A clone of the defaults receives what the widgets hold; comparing it with the untouched
    // defaults shows whether each control starts at the form default.
    auto read = defaults->Clone();
    for (const ControlInfo& info : defaults->Controls())
      QVERIFY2(pageWidget->findChild<QWidget*>(QString::fromStdString(info.name)), info.name.c_str());
    shell::ReadWidgets(pageWidget, *read);
    for (const ControlInfo& info : defaults->Controls()) {
      ControlValue expected, actual;
      defaults->Get(info.name, expected);
      read->Get(info.name, actual);
      QVERIFY2(expected == actual, info.name.c_str());
    }
    const auto& layout = shell::PageLayouts()[static_cast<std::size_t>(page)];
    auto* box = pageWidget->findChild<QGroupBox*>(layout.boxName);
    QCOMPARE(box->geometry(), layout.box);
    // Child geometry is relative to the box, so the bounds are the box's size placed at origin
    // (0,0).
    const QRect inside(QPoint(0, 0), layout.box.size());
    for (QWidget* child : box->findChildren<QWidget*>()) {
      // findChildren is recursive; only visible direct children are checked, because grandchildren
      // are placed relative to their own parents.
      if (child->isHidden() || child->parentWidget() != box) continue;
      QVERIFY2(inside.contains(child->geometry()),
               (child->objectName() + QLatin1Char(' ') + QString::fromLatin1(child->metaObject()->className())).toUtf8().constData());
    }
  }

  void deletePage() {
    open({"abc-def.txt"}, u"超级按钮删除");
    type(*w_, u"编辑框删除源", QStringLiteral("-"));
    QCOMPARE(preview("abc-def.txt"), std::string("def.txt"));
    click(*w_, u"单选框删除右边字符串");
    type(*w_, u"编辑框代替文本", QStringLiteral("X"));
    // With the right side chosen and X as the replacement, everything from the "-" onward,
    // including the extension, is replaced: "abc-def.txt" becomes "abcX".
    QCOMPARE(preview("abc-def.txt"), std::string("abcX"));
    // Mode and side are separate groups; position mode takes integers only, centred.
    click(*w_, u"单选框删除目标位置");
    QVERIFY(!Find<QRadioButton>(*w_, u"单选框删除目标字符串")->isChecked());
    QVERIFY(Find<QRadioButton>(*w_, u"单选框删除右边字符串")->isChecked());
    QVERIFY(Find<QRadioButton>(*w_, u"单选框删除文件名")->isChecked());
    auto* source = Find<QLineEdit>(*w_, u"编辑框删除源");
    // Position mode drops non-digits as they are typed, so "a3b" is left as "3".
    type(*w_, u"编辑框删除源", QStringLiteral("a3b"));
    QCOMPARE(source->text(), QStringLiteral("3"));
    QCOMPARE(source->alignment(), Qt::AlignCenter);
    QCOMPARE(preview("abc-def.txt"), std::string("abX"));
    click(*w_, u"单选框删除目标字符串");
    QCOMPARE(source->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    type(*w_, u"编辑框删除源", QStringLiteral("c-"));
    QCOMPARE(source->text(), QStringLiteral("c-"));
    // An empty target text is refused.
    type(*w_, u"编辑框删除源", QString());
    QVERIFY(RunAndWait(*w_, [&] { w_->StartRun(RunMode::Preview); }));
    QCOMPARE(balloonTitle(*w_), std::string("参数设置不正确"));
    QCOMPARE(balloonText(*w_), std::string("您选择了目标字符串模式，因此该字符串不允许空。"));
    QCOMPARE(LastBalloon(*w_).icon, int(BalloonIcon::Warning));
    click(*w_, u"超级链接框6");
    QCOMPARE(balloonTitle(*w_), std::string("删除更名"));
    QCOMPARE(LastBalloon(*w_).icon, int(BalloonIcon::Information));
  }

  void clearPage() {
    open({"歌曲01.mp3"}, u"超级按钮清除");
    click(*w_, u"选择框清除全角字符");
    // The two Chinese characters are full-width and the digits and extension are half-width, so
    // only "01.mp3" remains.
    QCOMPARE(preview("歌曲01.mp3"), std::string("01.mp3"));
    // Both widths at once: the full-width box is unchecked with a warning.
    click(*w_, u"选择框清除半角字符");
    QCOMPARE(balloonTitle(*w_), std::string("全半角不能同时清除"));
    QCOMPARE(balloonText(*w_), std::string("由于字符串是由全角和半角综合组成的，因此若是全角和半角同时清除即无文件名，则命名是不成立的。程序将自动纠正选中。"));
    QCOMPARE(LastBalloon(*w_).icon, int(BalloonIcon::Warning));
    QVERIFY(!Find<QCheckBox>(*w_, u"选择框清除全角字符")->isChecked());
    QVERIFY(Find<QCheckBox>(*w_, u"选择框清除半角字符")->isChecked());
    click(*w_, u"单选框清除主名");
    // Limited to the main name, clearing half-width characters keeps the ".mp3" extension:
    // "歌曲01.mp3" becomes "歌曲.mp3".
    QCOMPARE(preview("歌曲01.mp3"), std::string("歌曲.mp3"));
    click(*w_, u"链接框清除全半角示例");
    QCOMPARE(balloonTitle(*w_), std::string("全半角示例"));
    QVERIFY(balloonText(*w_).starts_with("半角举例：1aA!\r\n全角举例：１ａＡ！\r\n\r\n"));
    click(*w_, u"链接框全局清除");
    QCOMPARE(balloonTitle(*w_), std::string("清除更名"));
  }

  void insertPage() {
    open({"abc.txt"}, u"超级按钮插入");
    click(*w_, u"单选框插入主名");
    type(*w_, u"编辑框全部插入位置", QStringLiteral("x2"));
    QCOMPARE(Find<QLineEdit>(*w_, u"编辑框全部插入位置")->text(), QStringLiteral("2"));
    type(*w_, u"编辑框全部插入字符", QStringLiteral("X"));
    // Position 2 counted from the left inserts after the first character: "abc" becomes "aXbc".
    QCOMPARE(preview("abc.txt"), std::string("aXbc.txt"));
    auto* direction = Find<QComboBox>(*w_, u"组合框全部插入方向");
    QCOMPARE(direction->currentText(), QStringLiteral("从左边算起"));
    QTest::keyClick(direction, Qt::Key_Down);
    QCOMPARE(direction->currentText(), QStringLiteral("从右边算起"));
    type(*w_, u"编辑框全部插入位置", QStringLiteral("1"));
    QCOMPARE(preview("abc.txt"), std::string("abcX.txt"));
    type(*w_, u"编辑框全部插入位置", QStringLiteral("9"));
    click(*w_, u"选择框全部越位不插");
    // Position 9 lies beyond the three-character main name, and with the out-of-range box ticked
    // the name is left as it was.
    QCOMPARE(preview("abc.txt"), std::string("abc.txt"));
    click(*w_, u"链接框全局插入");
    QCOMPARE(balloonTitle(*w_), std::string("插入更名"));
  }

  void swapPage() {
    open({"有一种爱叫做放手 - 23.mp3", "a - b.txt"}, u"超级按钮互调");
    auto* example = Find<QLabel>(*w_, u"标签示例");
    QCOMPARE(example->text(), QStringLiteral("示例：（有一种爱叫做放手 - 23.mp3）到（23 - 有一种爱叫做放手.mp3）"));
    QCOMPARE(preview("有一种爱叫做放手 - 23.mp3"), std::string("23 - 有一种爱叫做放手.mp3"));
    QCOMPARE(preview("a - b.txt"), std::string(""));
    // The example follows the marker options as they are set.
    click(*w_, u"选择框标志变更为");
    QCOMPARE(example->text(), QStringLiteral("示例：（有一种爱叫做放手 - 23.mp3）到（23有一种爱叫做放手.mp3）"));
    type(*w_, u"编辑框互调标志代替", QStringLiteral("_"));
    QCOMPARE(example->text(), QStringLiteral("示例：（有一种爱叫做放手 - 23.mp3）到（23_有一种爱叫做放手.mp3）"));
    QCOMPARE(preview("有一种爱叫做放手 - 23.mp3"), std::string("23_有一种爱叫做放手.mp3"));
    type(*w_, u"编辑框互调标志", QStringLiteral("-"));
    // With a bare "-" as the marker, the spaces stay with their sides: "有一种爱叫做放手 " and " 23" swap
    // around "_", giving " 23_有一种爱叫做放手 ".
    QCOMPARE(example->text(), QStringLiteral("示例：（有一种爱叫做放手 - 23.mp3）到（ 23_有一种爱叫做放手 .mp3）"));
    // An empty marker is refused.
    type(*w_, u"编辑框互调标志", QString());
    QVERIFY(RunAndWait(*w_, [&] { w_->StartRun(RunMode::Preview); }));
    QCOMPARE(balloonTitle(*w_), std::string("互调标志不能为空"));
    QCOMPARE(balloonText(*w_), std::string("中间的互调标志不能为空，因为互调文本是参照此互调标志而将两边的文本调转过来的。"));
    // The help is the hidden box's text, line breaks included.
    click(*w_, u"链接框互调文本");
    QCOMPARE(balloonTitle(*w_), std::string("关于互调文本"));
    // Comparing the raw text with SwapAboutText keeps the CRLF line breaks part of the check.
    QCOMPARE(LastBalloon(*w_).text, SwapAboutText());
    QVERIFY(balloonText(*w_).find("编写的。\r\n\r\n比如") != std::string::npos);
  }

  void otherPage() {
    files_->write("notes.txt", "Hello\r\n\r\nWorld\r\n");
    files_->write("page.htm", "<html><TITLE>Home</Title></html>");
    open({"notes.txt", "page.htm"}, u"超级按钮其他");
    QCOMPARE(preview("notes.txt"), std::string("Hello.txt"));
    type(*w_, u"编辑框行数", QStringLiteral("2"));
    click(*w_, u"选择框空则取下一行");
    QCOMPARE(preview("notes.txt"), std::string("World.txt"));
    QCOMPARE(preview("page.htm"), std::string(""));
    click(*w_, u"单选框其他网页标题");
    QVERIFY(!Find<QRadioButton>(*w_, u"单选框其他行文本")->isChecked());
    // The title tags differ in case ("<TITLE>", "</Title>"), and "Home" is still extracted.
    QCOMPARE(preview("page.htm"), std::string("Home.htm"));
    QCOMPARE(Find<QGroupBox>(*w_, u"分组框其他")->title(), QStringLiteral("其他"));
  }
};

QTEST_MAIN(EditPagesTest)
#include "edit_pages_test.moc"
