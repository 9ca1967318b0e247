// The page registry against the window: one row per page. Every control the registry binds
// is on its page under its name, as a widget of its kind, with the caption the registry
// gives; the page's button and main group box are as the window's page table says.
#include "shell/window_fixture.h"

#include "engine/panel.h"
#include "run/panel_registry.h"
#include "shell/pages/page_table.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// Converts the UTF-8 strings the registry holds (names, captions, list items) to QString, so they
// compare directly with widget texts.
QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The texts a page shows that may name a box: labels, button texts and group titles, each
// whole and split at blanks, without a closing colon.
QSet<QString> namingTexts(const QWidget* page) {
  // findChildren searches all descendants, so texts inside nested group boxes and frames are
  // collected as well.
  QStringList texts;
  for (const auto* l : page->findChildren<QLabel*>()) texts << l->text();
  for (const auto* b : page->findChildren<QAbstractButton*>()) texts << b->text();
  for (const auto* g : page->findChildren<QGroupBox*>()) texts << g->title();
  QSet<QString> out;
  // Each text is trimmed and loses one trailing colon, checked in both colon forms; empty results
  // are dropped and the set removes duplicates.
  auto add = [&out](QString t) {
    t = t.trimmed();
    if (t.endsWith(QChar(0xFF1A)) || t.endsWith(QLatin1Char(':'))) t.chop(1);
    if (!t.isEmpty()) out.insert(t);
  };
  for (const QString& t : texts) {
    add(t);
    // Splitting lets a caption match one word of a longer label. For example, "Start step:" adds
    // "Start step", then "Start", then "step:", which becomes "step".
    for (const QString& part : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) add(part);
  }
  return out;
}

// Keeps the registry's item order, because the combo box check compares whole lists in order.
QStringList itemsOf(const std::vector<std::string>& items) {
  QStringList out;
  for (const auto& i : items) out << q(i);
  return out;
}

}  // namespace

// Opens a single window for the whole test case, and each data row checks one page of it against
// the registry and the page table.
class PageRegistryTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempDir> home_;
  // Shared by every data row; the window opens on an ini file inside home_.
  std::unique_ptr<shell::MainWindow> w_;

 private Q_SLOTS:
  void initTestCase() {
    home_ = std::make_unique<TempDir>();
    w_ = OpenWindow(home_->path() + "/Corvanel.ini");
  }
  void cleanupTestCase() {
    // The window is released before the temporary folder that holds its ini file.
    w_.reset();
    home_.reset();
  }

  void everyBoundControlIsOnItsPage_data() {
    QTest::addColumn<int>("page");
    // Adds one row per registry entry, named by its title and carrying its page number.
    for (const PanelDef& def : PanelTable()) QTest::newRow(def.title.c_str()) << def.page;
  }
  void everyBoundControlIsOnItsPage() {
    QFETCH(int, page);
    const auto& table = PanelTable();
    const PanelDef& def = table[static_cast<std::size_t>(page)];
    // The registry is indexed by page, so this holds only if entry n has page n.
    QCOMPARE(def.page, page);
    QVERIFY(!def.summary.empty());

    // Both tables are indexed by the same page number, so they must have the same length.
    QCOMPARE(shell::PageLayouts().size(), table.size());
    const shell::PageLayout& layout = shell::PageLayouts()[static_cast<std::size_t>(page)];
    QCOMPARE(layout.page, page);
    // The button's object name is a fixed prefix followed by the entry's title.
    auto* button = w_->findChild<QToolButton*>(QStringLiteral("超级按钮") + q(def.title));
    QVERIFY(button);
    QCOMPARE(button->text(), layout.buttonCaption);
    QCOMPARE(button->toolTip(), q(def.summary));
    QCOMPARE(button->property("page").toInt(), page);
    // isHidden reports only an explicit hide, so a button on a page that is not yet shown still
    // counts as shown.
    QCOMPARE(!button->isHidden(), layout.buttonShown);

    auto* pageWidget = w_->findChild<QWidget*>(QStringLiteral("页面%1").arg(page));
    QVERIFY(pageWidget);
    // An empty boxName means the page table gives this page no main group box to check.
    if (!layout.boxName.isEmpty()) {
      auto* box = pageWidget->findChild<QGroupBox*>(layout.boxName);
      QVERIFY(box);
      QCOMPARE(box->geometry(), layout.box);
    }

    const QSet<QString> texts = namingTexts(pageWidget);
    // The settings object lists the controls the registry binds for this page. Each control must
    // be found under its page by its object name.
    const auto settings = def.makeSettings();
    for (const ControlInfo& c : settings->Controls()) {
      const QString name = q(c.name);
      QWidget* w = pageWidget->findChild<QWidget*>(name);
      QVERIFY2(w, qPrintable(QStringLiteral("no widget ") + name));
      const QString caption = q(c.caption);
      const char* what = qPrintable(name + QLatin1Char(' ') + caption);
      // Each kind is checked for its widget class. Check and radio buttons also compare their text
      // with the caption, combo boxes compare their items, and lists compare only their item
      // count.
      switch (c.kind) {
        case ControlKind::CheckBox:
          QVERIFY2(qobject_cast<QCheckBox*>(w), what);
          QCOMPARE(qobject_cast<QCheckBox*>(w)->text(), caption);
          break;
        case ControlKind::RadioButton:
          QVERIFY2(qobject_cast<QRadioButton*>(w), what);
          QCOMPARE(qobject_cast<QRadioButton*>(w)->text(), caption);
          break;
        case ControlKind::ComboBox: {
          auto* combo = qobject_cast<QComboBox*>(w);
          QVERIFY2(combo, what);
          QStringList shown;
          for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
          QCOMPARE(shown, itemsOf(c.items));
          break;
        }
        case ControlKind::DateBox:
          QVERIFY2(qobject_cast<QDateTimeEdit*>(w), what);
          break;
        case ControlKind::EditBox:
          QVERIFY2(qobject_cast<QLineEdit*>(w), what);
          break;
        case ControlKind::CheckList:
        case ControlKind::WriteList: {
          auto* list = qobject_cast<QListWidget*>(w);
          QVERIFY2(list, what);
          QCOMPARE(list->count(), static_cast<int>(c.items.size()));
          break;
        }
      }
      // A box is named by a text on its page; only a hidden box may go without.
      if (c.kind != ControlKind::CheckBox && c.kind != ControlKind::RadioButton) {
        // The caption is only looked for among the page's naming texts; its position next to the
        // box is not checked.
        if (caption.isEmpty())
          QVERIFY2(w->isHidden(), what);
        else
          QVERIFY2(texts.contains(caption), what);
      }
    }
  }
};

QTEST_MAIN(PageRegistryTest)
#include "page_registry_test.moc"
