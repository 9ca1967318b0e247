// The names by which screen readers and automation find the controls of every page: each
// named widget of each page with its kind and accessible name, compared whole with
// page_controls.txt. A control renamed in a page builder shows up here.
#include "shell/window_fixture.h"

#include <QAccessible>
#include <QFile>
#include <QStackedWidget>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// One line per named widget of each page, in the order the builders create them:
// page, object name, class, accessible name; tab-separated.
QStringList controlLines(QWidget& window) {
  QStringList lines;
  auto* pages = Find<QStackedWidget>(window, u"选择夹");
  if (!pages) return {QStringLiteral("no 选择夹")};
  for (int i = 0; i < pages->count(); ++i) {
    QWidget* page = pages->widget(i);
    for (QWidget* w : page->findChildren<QWidget*>()) {
      const QString name = w->objectName();
      if (name.isEmpty() || name.startsWith(QStringLiteral("qt_"))) continue;
      lines << QStringList{page->objectName(), name, QString::fromLatin1(w->metaObject()->className()),
                           w->accessibleName()}
                   .join(QLatin1Char('\t'));
    }
  }
  return lines;
}

}  // namespace

class PageControlsTest : public WindowTest {
  Q_OBJECT

 private Q_SLOTS:
  void everyNamedControlOfEveryPage() {
    auto w = OpenWindow(settingsPath());
    const QStringList actual = controlLines(*w);
    QFile file(QStringLiteral(CORVANEL_SHELL_TEST_DIR "/pages/page_controls.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!expected.isEmpty() && expected.back().isEmpty()) expected.removeLast();
    if (actual != expected) qInfo().noquote() << QStringLiteral("the window's page controls:\n") + actual.join(QLatin1Char('\n'));
    QCOMPARE(actual, expected);
  }
};

QTEST_MAIN(PageControlsTest)
#include "page_controls_test.moc"
