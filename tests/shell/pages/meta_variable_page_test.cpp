// The 元变量 page: filled once on the first visit, the parameter box follows the selected
// row and writes back when another row is selected, and the description box is read-only.
#include "shell/window_fixture.h"

#include "support/temp_dir.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

using namespace corvanel;
using namespace corvanel::test;

class MetaVariablePageTest : public QObject {
  Q_OBJECT

  TempDir dir_;

 private Q_SLOTS:
  void editingParameters() {
    auto w = OpenWindow(dir_.path() + "/Corvanel.ini");
    auto* list = Find<QTableWidget>(*w, u"列表框元变量");
    auto* parameter = Find<QLineEdit>(*w, u"编辑框修改参数");
    auto* description = Find<QPlainTextEdit>(*w, u"编辑框元变量说明");
    QVERIFY(list && parameter && description);
    QCOMPARE(list->rowCount(), 0);
    SelectPanel(*w, u"超级按钮元变量");
    QCOMPARE(list->rowCount(), 53);
    QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("元变量名称"));
    QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("参数配置"));
    QCOMPARE(list->columnWidth(0), 100);
    QCOMPARE(list->columnWidth(1), 250);
    // A second visit adds nothing.
    SelectPanel(*w, u"超级按钮替换");
    SelectPanel(*w, u"超级按钮元变量");
    QCOMPARE(list->rowCount(), 53);

    list->selectRow(3);
    QCOMPARE(list->item(3, 0)->text(), QStringLiteral("系统星期"));
    QCOMPARE(parameter->text(), QStringLiteral("0"));
    QCOMPARE(description->toPlainText(),
             QStringLiteral("返回系统当前星期。\n\n参数值：\n为 1 则返回汉字星期，范围“星期一”到“星期日”\n为 2 "
                            "则返回完整英文星期，范围“Sunday”到“Saturday”\n为 3 则返回缩写英文星期，范围“Sun”到“Sat”\n为 4 "
                            "则返回纯数字，范围“1”到“7”。"));
    // Typing into the description is refused.
    QTest::keyClicks(description, QStringLiteral("x"));
    QVERIFY(description->toPlainText().startsWith(QStringLiteral("返回系统当前星期。")));

    parameter->setText(QStringLiteral("1"));
    QCOMPARE(list->item(3, 1)->text(), QStringLiteral("0"));  // not before another row is selected
    list->selectRow(20);
    QCOMPARE(list->item(3, 1)->text(), QStringLiteral("1"));
    QCOMPARE(parameter->text(), QString());
    QCOMPARE(description->toPlainText(), QString());

    list->selectRow(4);
    const QString yearDescription = description->toPlainText();
    QVERIFY(yearDescription.startsWith(QStringLiteral("返回系统当前年份。")));
    list->clearSelection();
    QCOMPARE(parameter->text(), QString());
    QCOMPARE(description->toPlainText(), yearDescription);
    QCOMPARE(list->item(4, 1)->text(), QStringLiteral("2"));

    // A new window starts from the built-in parameters.
    auto again = OpenWindow(dir_.path() + "/Corvanel.ini");
    SelectPanel(*again, u"超级按钮元变量");
    QCOMPARE(Find<QTableWidget>(*again, u"列表框元变量")->item(3, 1)->text(), QStringLiteral("0"));
  }
};

QTEST_MAIN(MetaVariablePageTest)
#include "meta_variable_page_test.moc"
