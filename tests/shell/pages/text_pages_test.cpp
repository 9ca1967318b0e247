// The 常用, 大小写 and 拼音 pages driven as a user would: their settings reach the run,
// their refusals, help links, focus moves and example lines.
#include "shell/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// Uses a real mouse click, so the button's normal click signals and focus handling run just as
// they would for a user.
void click(shell::MainWindow& w, const char16_t* name) {
  QTest::mouseClick(Find<QAbstractButton>(w, name), Qt::LeftButton);
}

// Selecting all and pressing Delete empties the box; the text is then typed key by key. Validators
// and edit handlers therefore see every keystroke, which is why "x5" ends up as "5".
void retype(shell::MainWindow& w, const char16_t* name, const QString& text) {
  auto* e = Find<QLineEdit>(w, name);
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, text);
}

// Triggers the preview menu action and returns RunAndWait's result, which the tests treat as the
// run having finished.
bool preview(shell::MainWindow& w) {
  return RunAndWait(w, [&] { w.Action(QStringLiteral("&3、预览效果"))->trigger(); });
}

}  // namespace

class TextPagesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempDir> home_;
  std::unique_ptr<TempDir> files_;

  // Writes the files, opens a window on a fresh ini file and loads the folder. Activating the
  // window first lets the later focus checks pass. Returns null if loading fails, so callers only
  // need QVERIFY(w).
  std::unique_ptr<shell::MainWindow> openWithFiles(const std::vector<std::string>& names) {
    for (const auto& name : names) files_->write(name);
    auto w = OpenWindow(home_->path() + "/Corvanel.ini");
    w->activateWindow();
    const bool loaded = RunAndWait(*w, [&] {
      w->SetTreeFolder(QString::fromStdString(files_->path()));
      w->ReadTreeFolderCommand();
    });
    return loaded ? std::move(w) : nullptr;
  }

 private Q_SLOTS:
  // Each test function gets new folders, so page settings saved to the ini do not carry over
  // between tests.
  void init() {
    home_ = std::make_unique<TempDir>();
    files_ = std::make_unique<TempDir>();
  }
  void cleanup() {
    files_.reset();
    home_.reset();
  }

  void commonPage() {
    auto w = openWithFiles({"a.txt", "b.txt", "c.txt"});
    QVERIFY(w);
    SelectPanel(*w, u"超级按钮常用");
    auto* example = Find<QLineEdit>(*w, u"编辑框数字示例");
    QCOMPARE(example->text(), QStringLiteral("2"));  // start-up refresh: 1 + 1

    // Keeping both name parts is refused.
    QVERIFY(preview(*w));
    // The page starts with both "keep main name" and "keep extension" chosen, so the first preview
    // is refused with an error balloon.
    QCOMPARE(U(LastBalloon(*w).title), std::string("参数设置不正确"));
    QCOMPARE(U(LastBalloon(*w).text), std::string("错误信息：不能同时保持主名和扩展名不变"));

    // A new, empty main name numbers the files; the click moves the focus to the name box.
    click(*w, u"单选框新主名递增");
    QTRY_VERIFY(Find<QLineEdit>(*w, u"编辑框主名")->hasFocus());
    QVERIFY(!Find<QRadioButton>(*w, u"单选框主名不变")->isChecked());
    QVERIFY(Find<QRadioButton>(*w, u"单选框扩展名不变")->isChecked());
    QVERIFY(preview(*w));
    // Sorted makes the check independent of list order; three files numbered from 1 by 1.
    QCOMPARE(Sorted(ColumnTexts(*w, kColPreview)), (std::vector<std::string>{"1.txt", "2.txt", "3.txt"}));

    // Start and step take integers only; the example follows start, step and digits.
    retype(*w, u"编辑框数字起始值", QStringLiteral("x5"));
    // The box rejects the non-digit "x" and keeps only "5".
    QCOMPARE(Find<QLineEdit>(*w, u"编辑框数字起始值")->text(), QStringLiteral("5"));
    retype(*w, u"编辑框数字间隔值", QStringLiteral("10"));
    retype(*w, u"编辑框数字位数", QStringLiteral("2"));
    // The 15 is start 5 plus step 10. With 位数 set to 2, the example shows it zero-padded to four
    // characters.
    QCOMPARE(example->text(), QStringLiteral("0015"));
    click(*w, u"选择框递增字母");
    QVERIFY(preview(*w));
    // With letters ticked, the numbers 5, 15 and 25 become the 5th, 15th and 25th letters (e, o
    // and y), with no padding.
    QCOMPARE(Sorted(ColumnTexts(*w, kColPreview)), (std::vector<std::string>{"e.txt", "o.txt", "y.txt"}));

    // Ticking the symbol moves the focus to its box; leaving it empty unticks it.
    auto* attach = Find<QCheckBox>(*w, u"选择框附加符号");
    QTest::mouseClick(attach, Qt::LeftButton);
    QTRY_VERIFY(Find<QLineEdit>(*w, u"编辑框附加符号")->hasFocus());
    // Moving the focus away while the symbol box is empty makes the page untick the option and
    // show an error. The change can arrive after an event cycle, hence QTRY.
    Find<QLineEdit>(*w, u"编辑框主名")->setFocus();
    QTRY_VERIFY(!attach->isChecked());
    QCOMPARE(U(LastBalloon(*w).title), std::string("操作错误"));
    QCOMPARE(U(LastBalloon(*w).text), std::string("附加符号不能为空！"));

    // The help link is found as a plain widget by its name; clicking it shows an information
    // balloon rather than an error.
    QTest::mouseClick(Find<QWidget>(*w, u"链接框设置扩展名"), Qt::LeftButton);
    QCOMPARE(U(LastBalloon(*w).title), std::string("关于扩展名和递增"));
    QCOMPARE(LastBalloon(*w).icon, int(BalloonIcon::Information));
  }

  void casePage() {
    auto w = openWithFiles({"ABC.TXT"});
    QVERIFY(w);
    SelectPanel(*w, u"超级按钮大小写");
    // With none of the three conversions ticked, the preview is refused with an error balloon.
    QVERIFY(preview(*w));
    QCOMPARE(U(LastBalloon(*w).text), std::string("错误信息：字母大小写、数字大小写、繁简转换三者必选其一"));

    click(*w, u"选择框字母大小写");
    click(*w, u"单选框字母小写");
    // The three radio groups of the box are independent.
    QVERIFY(!Find<QRadioButton>(*w, u"单选框字母大写")->isChecked());
    // Choosing lower case changes only its own group; the scope and the Chinese-conversion groups
    // keep their start-up choices.
    QVERIFY(Find<QRadioButton>(*w, u"单选框大小写文件名")->isChecked());
    QVERIFY(Find<QRadioButton>(*w, u"单选框到简体")->isChecked());
    QVERIFY(preview(*w));
    QCOMPARE(ColumnTexts(*w, kColPreview), (std::vector<std::string>{"abc.txt"}));
    click(*w, u"单选框大小写主名");
    QVERIFY(preview(*w));
    QCOMPARE(ColumnTexts(*w, kColPreview), (std::vector<std::string>{"abc.TXT"}));

    QTest::mouseClick(Find<QWidget>(*w, u"链接框全局大小写"), Qt::LeftButton);
    QCOMPARE(U(LastBalloon(*w).title), std::string("大小写更名"));
    QCOMPARE(U(LastBalloon(*w).text),
             std::string("本功能板块提供全局和局部的字符串大小写更名功能。\r\n大小写分字母和数字两种。字母可以双向互转，数字只能到大写。"));
  }

  void pinyinPage() {
    auto w = openWithFiles({"中国.TXT"});
    QVERIFY(w);
    SelectPanel(*w, u"超级按钮拼音");
    auto* example = Find<QLabel>(*w, u"标签拼音示例");
    // The example label follows the style and the separator, as the next checks show.
    QCOMPARE(example->text(), QStringLiteral("(汉字拼音123abc)到(han zi pin yin123abc)"));

    // The start-up separator and no style radio.
    QVERIFY(preview(*w));
    // The start-up separator is a space, and with no style chosen the syllables stay lower case.
    QCOMPARE(ColumnTexts(*w, kColPreview), (std::vector<std::string>{"zhong guo.TXT"}));

    click(*w, u"单选框拼音字首大写");
    QCOMPARE(example->text(), QStringLiteral("(汉字拼音123abc)到(Han Zi Pin Yin123abc)"));
    retype(*w, u"编辑框拼音间隔符", QStringLiteral("-"));
    QCOMPARE(example->text(), QStringLiteral("(汉字拼音123abc)到(Han-Zi-Pin-Yin123abc)"));
    click(*w, u"单选框拼音全首大写");
    QVERIFY(!Find<QRadioButton>(*w, u"单选框拼音字首大写")->isChecked());
    QVERIFY(preview(*w));
    // 全首大写 capitalises only the first syllable, and the "-" typed earlier is kept as the
    // separator.
    QCOMPARE(ColumnTexts(*w, kColPreview), (std::vector<std::string>{"Zhong-guo.TXT"}));

    QTest::mouseClick(Find<QWidget>(*w, u"链接框汉字转拼音"), Qt::LeftButton);
    // This link shows its help as a popup rather than a balloon, so the latest popup is read.
    const auto popup = w->center().Popups().back();
    QCOMPARE(U(popup.title), std::string("汉字转拼音"));
    QCOMPARE(U(popup.text),
             std::string("汉字转拼音的功能是转为中文用户提供的，该功能允许您将文件名中的汉字转换成汉语拼音，并可以一定符号把每个汉字的拼音隔开，还可以同时转换拼音格式：\r\n1、全部大写\r\n所有拼音全部转换为大写英文字母\r\n2、全部小写\r\n所有拼音全部转换为小写英文字母\r\n3、全首大写\r\n只转换所有拼音的首个拼音的首个字母为大写\r\n4、字首大写\r\n转换所有拼音的每个拼音的首个字母为大写"));
  }
};

QTEST_MAIN(TextPagesTest)
#include "text_pages_test.moc"
