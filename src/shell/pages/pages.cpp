/*
 * Creates a page widget from its PageLayout, lets the page's builder add its controls, then writes
 * a newly made settings object into them. ReadWidgets goes the other way when a run needs the
 * page's values. Both look up each bound control as a child whose objectName is the registry
 * control name, converting text to and from GBK and dates to and from FileTimeValue.
 * RegistryControl and RegistryCaption give builders the registry's view of a control, and
 * ConnectHelp ties a help link to a tray balloon.
 */
#include "shell/pages/pages.h"

#include "run/panel_registry.h"
#include "shell/notify/notification_center.h"

#include "engine/panel.h"
#include "shell/text.h"
#include "shell/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace corvanel::shell {

const ControlInfo& RegistryControl(int page, std::string_view name) {
  // One settings object per registry page, built on the first call and kept for the program's
  // life, so the ControlInfo references handed out stay valid.
  static const auto settings = [] {
    std::vector<std::unique_ptr<PanelSettings>> all;
    for (const PanelDef& def : PanelTable()) all.push_back(def.makeSettings());
    return all;
  }();
  // at() throws std::out_of_range for a page number past the registry, before the name is checked.
  const ControlInfo* info = settings.at(static_cast<std::size_t>(page))->Find(name);
  if (!info) {
    qFatal("page %d has no control %s in the page registry", page, std::string(name).c_str());
  }
  return *info;
}

QString RegistryCaption(int page, std::string_view name) {
  return QString::fromStdString(RegistryControl(page, name).caption);
}

void ConnectHelp(LinkLabel* link, Notifier& notifier, Refusal (*help)()) {
  // The help function is called on every click, and the notifier is captured by reference, so it
  // must outlive the link.
  QObject::connect(link, &LinkLabel::clicked, link, [&notifier, help] {
    const Refusal r = help();
    notifier.TrayBalloon(r.title, r.text, r.icon);
  });
}

const std::string& ReleasePageAddress() {
  // Copied once into a static string, so callers get a reference that stays valid.
  static const std::string address = kDefaultReleasePage;
  return address;
}

const std::string& WebSiteAddress() {
  static const std::string address = "https://corvanel.example/";
  return address;
}

QWidget* BuildPage(int page, PageContext& context) {
  auto* widget = new QWidget;
  widget->setObjectName(QStringLiteral("页面%1").arg(page));
  // The page number indexes PageLayouts here and PanelTable below, so both tables must be in the
  // same page order.
  const PageLayout& layout = PageLayouts()[static_cast<std::size_t>(page)];
  QGroupBox* box = nullptr;
  if (!layout.boxName.isEmpty()) {
    box = new QGroupBox(widget);
    box->setObjectName(layout.boxName);
    // The box is created and sized before the builder runs, so a builder can read its width, as
    // the media page does.
    box->setGeometry(layout.box);
  }
  layout.build(context, widget, box);
  // Runs after the builder so every bound control exists; a control the builder left out is
  // reported by reportMissing.
  WriteWidgets(widget, *PanelTable()[static_cast<std::size_t>(page)].makeSettings());
  return widget;
}

void BuildUnfinishedPage(PageContext&, QWidget* page, QGroupBox*) {
  auto* label = new QLabel(QStringLiteral("未完工"), page);
  label->setObjectName(QStringLiteral("标签未完工"));
  label->move(8, 8);
}

namespace {

platform::FileTimeValue fromDateTime(const QDateTime& dt) {
  platform::FileTimeValue t;
  const QDate d = dt.date();
  const QTime time = dt.time();
  t.year = d.year();
  t.month = d.month();
  t.day = d.day();
  // Qt numbers Monday 1 to Sunday 7; % 7 turns Sunday 7 into 0 and keeps Monday to Saturday as 1
  // to 6.
  t.dayOfWeek = d.dayOfWeek() % 7;
  t.hour = time.hour();
  t.minute = time.minute();
  t.second = time.second();
  t.milliseconds = time.msec();
  return t;
}

QDateTime toDateTime(const platform::FileTimeValue& t) {
  // dayOfWeek is not read back; QDate derives it from the date.
  return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, t.milliseconds));
}

// Write-list item texts: the caption, then "：" and the value when there is one.
constexpr QChar kFullWidthColon(0xFF1A);

// The text before the first full-width colon, or the whole text when there is none; e.g. "A：b"
// gives "A".
QString writeItemCaption(const QString& text) {
  const qsizetype colon = text.indexOf(kFullWidthColon);
  return colon < 0 ? text : text.left(colon);
}

// The text after the first full-width colon, empty when there is none; e.g. "A：b：c" gives "b：c".
QString writeItemValue(const QString& text) {
  const qsizetype colon = text.indexOf(kFullWidthColon);
  return colon < 0 ? QString() : text.mid(colon + 1);
}

// A bound control the page does not have: the user's choice would be lost without a word.
// Debug builds stop here; release builds say so on the log and go on.
void reportMissing(const QWidget* page, const std::string& name) {
#ifndef NDEBUG
  qFatal("%s has no control %s", qPrintable(page->objectName()), name.c_str());
#else
  qCritical("%s has no control %s", qPrintable(page->objectName()), name.c_str());
#endif
}

}  // namespace

void ReadWidgets(const QWidget* page, PanelSettings& settings) {
  for (const ControlInfo& info : settings.Controls()) {
    const QString name = QString::fromStdString(info.name);
    // findChild searches recursively, so controls inside nested group boxes, such as the media
    // page's directions box, are found.
    QWidget* w = page->findChild<QWidget*>(name);
    if (!w) {
      reportMissing(page, info.name);
      continue;
    }
    switch (info.kind) {
      case ControlKind::CheckBox:
      case ControlKind::RadioButton:
        // A widget whose type does not match its kind is passed over without a message, and the
        // setting keeps its previous value.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) settings.Set(info.name, b->isChecked());
        break;
      case ControlKind::ComboBox:
        if (auto* c = qobject_cast<QComboBox*>(w)) settings.Set(info.name, c->currentIndex());
        break;
      case ControlKind::EditBox:
        if (auto* e = qobject_cast<QLineEdit*>(w)) settings.Set(info.name, GbkOf(e->text()));
        break;
      case ControlKind::DateBox:
        if (auto* d = qobject_cast<QDateTimeEdit*>(w)) settings.Set(info.name, fromDateTime(d->dateTime()));
        break;
      case ControlKind::CheckList:
        if (auto* l = qobject_cast<QListWidget*>(w)) {
          std::vector<bool> checks;
          for (int i = 0; i < l->count(); ++i) checks.push_back(l->item(i)->checkState() == Qt::Checked);
          settings.Set(info.name, checks);
        }
        break;
      case ControlKind::WriteList:
        // One name holds both the checks and the values (item text after the caption).
        if (auto* l = qobject_cast<QListWidget*>(w)) {
          std::vector<bool> checks;
          std::vector<std::string> values;
          for (int i = 0; i < l->count(); ++i) {
            checks.push_back(l->item(i)->checkState() == Qt::Checked);
            // An item without a colon gives an empty value.
            values.push_back(GbkOf(writeItemValue(l->item(i)->text())));
          }
          settings.Set(info.name, checks);
          settings.Set(info.name, values);
        }
        break;
    }
  }
}

void WriteWidgets(QWidget* page, const PanelSettings& settings) {
  for (const ControlInfo& info : settings.Controls()) {
    QWidget* w = page->findChild<QWidget*>(QString::fromStdString(info.name));
    if (!w) {
      reportMissing(page, info.name);
      continue;
    }
    ControlValue value;
    // A name with no stored value leaves the control as the builder made it.
    if (!settings.Get(info.name, value)) continue;
    // The branch depends on both the widget type and the stored alternative. A mismatch falls
    // through to the next test and may end with the control unchanged.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && std::holds_alternative<bool>(value)) {
      b->setChecked(std::get<bool>(value));
    } else if (auto* c = qobject_cast<QComboBox*>(w); c && std::holds_alternative<int>(value)) {
      // Items are added only to an empty box, so a builder's own items are kept and repeated
      // writes do not add them twice.
      if (c->count() == 0)
        for (const auto& item : info.items) c->addItem(QString::fromStdString(item));
      c->setCurrentIndex(std::get<int>(value));
    } else if (auto* e = qobject_cast<QLineEdit*>(w); e && std::holds_alternative<std::string>(value)) {
      e->setText(FromGbk(std::get<std::string>(value)));
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w);
               d && std::holds_alternative<platform::FileTimeValue>(value)) {
      d->setDateTime(toDateTime(std::get<platform::FileTimeValue>(value)));
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
      if (std::holds_alternative<std::vector<bool>>(value)) {
        const auto& checks = std::get<std::vector<bool>>(value);
        if (l->count() == 0)
          for (const auto& item : info.items) l->addItem(QString::fromStdString(item));
        // Goes to the shorter of the item count and the checks; extra items keep their state.
        for (int i = 0; i < l->count() && i < static_cast<int>(checks.size()); ++i) {
          l->item(i)->setFlags(l->item(i)->flags() | Qt::ItemIsUserCheckable);
          l->item(i)->setCheckState(checks[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
        }
      } else if (std::holds_alternative<std::vector<std::string>>(value)) {
        // A write list: each item shows its caption, then "：" and the value when there
        // is one. Its checks cannot be read back under the shared name and are kept.
        const auto& values = std::get<std::vector<std::string>>(value);
        // Adds only the captions past the list's current count; e.g. 3 existing items and 5
        // captions add items 3 and 4.
        for (int i = l->count(); i < static_cast<int>(info.items.size()); ++i) {
          auto* item = new QListWidgetItem(QString::fromStdString(info.items[static_cast<std::size_t>(i)]), l);
          item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
          item->setCheckState(Qt::Unchecked);
        }
        for (int i = 0; i < l->count() && i < static_cast<int>(values.size()); ++i) {
          QListWidgetItem* item = l->item(i);
          // The caption is taken from the current text, so a value from an earlier write is
          // replaced rather than appended.
          const QString caption = writeItemCaption(item->text());
          const std::string& v = values[static_cast<std::size_t>(i)];
          // An empty value leaves the caption alone, with no colon.
          item->setText(v.empty() ? caption : caption + kFullWidthColon + FromGbk(v));
        }
      }
    }
  }
}

}  // namespace corvanel::shell
