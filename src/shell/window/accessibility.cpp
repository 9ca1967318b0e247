/*
 * Sets accessible names and descriptions on a widget and all of its descendant widgets in one walk
 * of the tree. For each widget, wantsName first drops the inner parts of composite widgets and any
 * unfocusable widget that is not of a listed kind. nameFor then tries, in order: a button's text
 * or tooltip, a group or menu title, a label's own text, the nearest label to the left or just
 * above, and the enclosing group box title joined with a kind word. If all of these are empty it
 * uses the kind word alone. Names that are already set are kept, and objectName fills an empty
 * description. Finding a beside label also makes it the widget's buddy when the label had none, so
 * the walk changes labels as well as names.
 */
#include "shell/window/accessibility.h"

#include "shell/widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeView>

#include <climits>

namespace corvanel::shell {
namespace {

QString plain(QString text) {
  // "&1、文件" reads "1、文件"; "&&" is a literal "&".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  // The three steps keep a doubled ampersand while dropping mnemonic markers: "A&&&B" becomes
  // "A\x01&B", then "A\x01B", then "A&B".
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  // CRLF is replaced before a lone LF, so a Windows line break gives one space, not two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // A label's trailing colon is not part of the name.
  while (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':'))) text.chop(1);
  return text.trimmed();
}

QString labelText(const QLabel* label) {
  QString text = label->text();
  // mightBeRichText also catches AutoText labels whose text looks like HTML; the tags are cut
  // before the mnemonic and colon rules apply.
  if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    text.remove(tags);
  }
  return plain(text);
}

// Parts of composite widgets: the edit inside a spin box or combo box, scroll bars,
// viewports and Qt's own helpers. They are named through their owner.
bool isInternal(const QWidget* w) {
  // Qt's own helper widgets carry object names starting with "qt_".
  if (w->objectName().startsWith(QStringLiteral("qt_"))) return true;
  const QWidget* parent = w->parentWidget();
  // Any spin box or combo box ancestor marks the whole subtree as internal, not just its direct
  // edit.
  for (const QWidget* p = parent; p; p = p->parentWidget())
    if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)) return true;
  if (qobject_cast<const QScrollBar*>(w)) return true;
  // A scroll area's viewport is named through the view that owns it.
  if (auto* view = qobject_cast<const QAbstractScrollArea*>(parent); view && view->viewport() == w) return true;
  return false;
}

// The label on the same parent just left of `w` on its row, or just above it.
QLabel* besideLabel(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  if (!parent) return nullptr;
  const QRect r = w->geometry();
  QLabel* best = nullptr;
  int bestDistance = INT_MAX;
  // Only direct children of the same parent are candidates; link labels and empty labels are
  // skipped.
  for (QObject* child : parent->children()) {
    auto* label = qobject_cast<QLabel*>(child);
    if (!label || label == w || qobject_cast<LinkLabel*>(label) || label->text().isEmpty()) continue;
    const QRect l = label->geometry();
    int distance = INT_MAX;
    // The row band is the widget's top and bottom widened by 2 pixels, tested against the label's
    // vertical centre.
    const bool sameRow = l.center().y() >= r.top() - 2 && l.center().y() <= r.bottom() + 2;
    // A label may overlap the widget by up to 4 pixels and still count, but that gives a negative
    // distance that the range check drops.
    if (sameRow && l.right() <= r.left() + 4) distance = r.left() - l.right();
    const bool above = l.bottom() <= r.top() + 2 && r.top() - l.bottom() < 24 && l.left() < r.right() &&
                       l.right() > r.left();
    // Labels above score 1000 plus their gap, so any accepted same-row label wins: a row gap of 10
    // scores 10, an above gap of 6 scores 1006.
    if (distance == INT_MAX && above) distance = 1000 + r.top() - l.bottom();
    // Unscored candidates, still at INT_MAX, fall out here.
    if (distance < 0 || distance > 1200) continue;
    // Same-row labels more than 60 pixels away are skipped; the bound below 1000 lets a label
    // scored as "above" through even when its centre also lies in the row band.
    if (sameRow && distance > 60 && distance < 1000) continue;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = label;
    }
  }
  return best;
}

QString groupTitle(const QWidget* w) {
  // An untitled group box is passed over and the search goes on upward.
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (auto* group = qobject_cast<const QGroupBox*>(p); group && !group->title().isEmpty())
      return plain(group->title());
  }
  return {};
}

// Order matters because of inheritance: the time and date edits derive from QDateTimeEdit, which
// derives from QAbstractSpinBox, and table and tree views are item views, so the narrower checks
// come first.
QString roleName(const QWidget* w) {
  if (qobject_cast<const QTimeEdit*>(w)) return QStringLiteral("时间框");
  if (qobject_cast<const QDateEdit*>(w)) return QStringLiteral("日期框");
  if (qobject_cast<const QDateTimeEdit*>(w)) return QStringLiteral("日期时间框");
  if (qobject_cast<const QAbstractSpinBox*>(w)) return QStringLiteral("数值框");
  if (qobject_cast<const QComboBox*>(w)) return QStringLiteral("下拉框");
  if (qobject_cast<const QLineEdit*>(w)) return QStringLiteral("编辑框");
  if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) return QStringLiteral("文本框");
  if (qobject_cast<const QTableView*>(w)) return QStringLiteral("文件列表");
  if (qobject_cast<const QTreeView*>(w)) return QStringLiteral("目录树");
  if (qobject_cast<const QListView*>(w)) return QStringLiteral("列表");
  if (qobject_cast<const QAbstractItemView*>(w)) return QStringLiteral("列表");
  if (qobject_cast<const QProgressBar*>(w)) return QStringLiteral("进度条");
  if (qobject_cast<const QSlider*>(w)) return QStringLiteral("滑块");
  if (qobject_cast<const QMenuBar*>(w)) return QStringLiteral("菜单栏");
  if (qobject_cast<const QToolBar*>(w)) return QStringLiteral("工具条");
  if (qobject_cast<const QAbstractButton*>(w)) return QStringLiteral("按钮");
  if (qobject_cast<const QLabel*>(w)) return QStringLiteral("标签");
  return {};
}

QString nameFor(const QWidget* w) {
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    if (QString text = plain(button->text()); !text.isEmpty()) return text;
    if (QString tip = plain(button->toolTip()); !tip.isEmpty()) return tip;
  }
  if (auto* group = qobject_cast<const QGroupBox*>(w)) return plain(group->title());
  if (auto* menu = qobject_cast<const QMenu*>(w); menu && !menu->title().isEmpty()) return plain(menu->title());
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (QString text = labelText(label); !text.isEmpty()) return text;
  }
  // Edits, boxes and lists: the label beside them, which also becomes their buddy, so the
  // labelled-by relation names them where the platform reads a box's value as its name.
  if (QLabel* beside = besideLabel(w)) {
    // The const_cast is needed because the search takes a const widget; only a label without a
    // buddy is claimed, so the first widget named this way keeps it.
    if (!beside->buddy()) beside->setBuddy(const_cast<QWidget*>(w));
    if (QString text = labelText(beside); !text.isEmpty()) return text;
  }
  // Item views skip the group title and fall to their kind word.
  if (auto* view = qobject_cast<const QAbstractItemView*>(w); !view) {
    if (QString title = groupTitle(w); !title.isEmpty()) {
      const QString role = roleName(w);
      // A line edit with no beside label in group "选项" is named "选项 编辑框".
      return role.isEmpty() ? title : title + QLatin1Char(' ') + role;
    }
  }
  return roleName(w);
}

bool wantsName(const QWidget* w) {
  if (isInternal(w)) return false;
  // Every focusable widget qualifies; unfocusable ones only if they are of a listed kind.
  if (w->focusPolicy() != Qt::NoFocus) return true;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const LinkLabel*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QProgressBar*>(w) ||
         qobject_cast<const QGroupBox*>(w) || qobject_cast<const QToolBar*>(w) ||
         qobject_cast<const QMenuBar*>(w) || qobject_cast<const QLabel*>(w);
}

void nameOne(QWidget* w) {
  if (!wantsName(w)) return;
  // A name set earlier by other code is left alone.
  if (w->accessibleName().isEmpty()) {
    const QString name = nameFor(w);
    if (!name.isEmpty()) w->setAccessibleName(name);
  }
  const QString control = w->objectName();
  if (w->accessibleDescription().isEmpty() && !control.isEmpty()) w->setAccessibleDescription(control);
}

}  // namespace

void NameControls(QWidget* root) {
  if (!root) return;
  nameOne(root);
  // findChildren searches recursively, so nested containers and child windows parented to root are
  // covered too; a repeated call only fills names that are still empty.
  for (QWidget* w : root->findChildren<QWidget*>()) nameOne(w);
}

}  // namespace corvanel::shell
