// The 媒体 page: the tag version, the two directions (tags to names, new tag values), the
// name lists and write lists of both versions, the separator and value boxes, the lists'
// context menu, the help links and the direct rename of the current row.
#include "media/media_panel.h"
#include "run/direct_actions.h"
#include "run/panel_registry.h"
#include "shell/pages/pages.h"
#include "shell/text.h"
#include "shell/widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <array>

namespace corvanel::shell {

namespace {

// Each list row is 14 pixels high; tagList sizes every list from this, so a list's height follows
// its caption count.
constexpr int kItemHeight = 14;
constexpr int kListTop = 38;
constexpr int kEditRowHeight = 22;

// The address the ID3 introduction points at.
const std::string& id3EncyclopediaAddress() {
  static const std::string address = "https://zh.wikipedia.org/wiki/ID3";
  return address;
}

// Builds an unchecked, checkable list of the captions at the fixed list top; e.g. 7 captions give
// 7 × 14 + 6 = 104 pixels, which fits every item without a scroll bar.
QListWidget* tagList(QWidget* parent, const QString& name, const std::vector<std::string>& captions,
                     int left, int width) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setUniformItemSizes(true);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  for (const std::string& caption : captions) {
    auto* item = new QListWidgetItem(QString::fromStdString(caption), list);
    // Items get a check box but no in-place editing, so a write-list value changes only through
    // the value box below.
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(QSize(0, kItemHeight));
  }
  const int height = static_cast<int>(captions.size()) * kItemHeight + 6;  // items and frame
  list->setGeometry(left, kListTop, width, height);
  return list;
}

std::unique_ptr<PanelSettings> readMedia(const QWidget* page) {
  // A fresh settings object of the media panel, filled from the widgets as they are now, so a run
  // sees what the user set on the page.
  auto settings = PanelTable()[kPageMedia].makeSettings();
  ReadWidgets(page, *settings);
  return settings;
}

}  // namespace

void BuildMediaPage(PageContext& context, QWidget* page, QGroupBox* box) {
  Notifier& n = context.notifier;

  auto* howTo = controls::link(box, QStringLiteral("链接框MP3标签如何操作"), QStringLiteral("如何操作"), QRect(8, 0, 52, 16));
  auto* intro = controls::link(box, QStringLiteral("链接框MP3标签介绍"), QStringLiteral("何谓ID3v1和ID3v2"), QRect(68, 0, 104, 16));
  auto* direct = controls::link(box, QStringLiteral("链接框直接更名媒体"), QStringLiteral("直接更名"), QRect(276, 20, 52, 16));

  // The help texts, held as the page holds them; shown through the links.
  const Refusal howToHelp = MediaHowToHelp();
  const Refusal introHelp = MediaId3Help();
  // The hidden boxes hold the texts converted from GBK; the popups below are given the GBK texts
  // as they are.
  auto* howToText = new QPlainTextEdit(FromGbk(howToHelp.text), box);
  howToText->setObjectName(QStringLiteral("编辑框MP3标签如何操作"));
  howToText->hide();
  auto* introText = new QPlainTextEdit(FromGbk(introHelp.text), box);
  introText->setObjectName(QStringLiteral("编辑框MP3标签介绍"));
  introText->hide();

  auto* v1 = new QRadioButton(QStringLiteral("MP3_ID3v1"), box);
  v1->setObjectName(QStringLiteral("单选框标签版本1"));
  v1->setGeometry(8, 18, 100, 20);
  auto* v2 = new QRadioButton(QStringLiteral("MP3_ID3v2"), box);
  v2->setObjectName(QStringLiteral("单选框标签版本2"));
  v2->setGeometry(112, 18, 100, 20);

  auto* directions = new QGroupBox(box);
  directions->setObjectName(QStringLiteral("分组框标签操作方向"));
  // Starts with height 0; placeLists gives it its real height once the visible lists are placed.
  directions->setGeometry(8, 40, box->width() - 16, 0);
  auto* toName = new QRadioButton(QStringLiteral("读出原标签更改文件名"), directions);
  toName->setObjectName(QStringLiteral("单选框标签到文件名"));
  toName->setGeometry(8, 14, 150, 20);
  auto* toTag = new QRadioButton(QStringLiteral("写入新标签更改标签信息"), directions);
  toTag->setObjectName(QStringLiteral("单选框标签到标签"));
  toTag->setGeometry(164, 14, 150, 20);

  constexpr int kLeft = 8, kRight = 164, kListWidth = 150;
  // Both versions' lists share the same spots; placeLists shows one pair and hides the other.
  auto* nameV1 = tagList(directions, QStringLiteral("列表框标签到文件名_版本1"), Id3v1ItemCaptions(), kLeft, kListWidth);
  auto* nameV2 = tagList(directions, QStringLiteral("列表框标签到文件名_版本2"), Id3v2ItemCaptions(), kLeft, kListWidth);
  auto* writeV1 = tagList(directions, QStringLiteral("列表框标签到标签_版本1"), Id3v1ItemCaptions(), kRight, kListWidth);
  auto* writeV2 = tagList(directions, QStringLiteral("列表框标签到标签_版本2"), Id3v2ItemCaptions(), kRight, kListWidth);

  auto* separatorLabel = new QLabel(QStringLiteral("间隔符："), directions);
  separatorLabel->setObjectName(QStringLiteral("标签间隔符"));
  auto* separator = new QLineEdit(directions);
  separator->setObjectName(QStringLiteral("编辑框标签到文件名_间隔符"));
  auto* value = new QLineEdit(directions);
  value->setObjectName(QStringLiteral("编辑框标签到标签_当前信息"));

  // Shows the lists of one version and fits the boxes below them: the edit row 5 pixels
  // under the lists, each box ending 10 pixels under what it holds.
  auto placeLists = [=](bool version1) {
    nameV1->setVisible(version1);
    writeV1->setVisible(version1);
    nameV2->setVisible(!version1);
    writeV2->setVisible(!version1);
    const QListWidget* shown = version1 ? nameV1 : nameV2;
    // E.g. lists at 38 with 7 items (height 104) put the edit row at 38 + 104 + 5 = 147. The
    // directions box then gets 147 + 22 + 10 = 179, and the main box 40 + 179 + 10 = 229.
    const int row = shown->y() + shown->height() + 5;
    separatorLabel->setGeometry(kLeft, row, 52, kEditRowHeight);
    separator->setGeometry(kLeft + 52, row, kListWidth - 52, kEditRowHeight);
    value->setGeometry(kRight, row, kListWidth, kEditRowHeight);
    directions->resize(directions->width(), row + kEditRowHeight + 10);
    box->resize(box->width(), directions->y() + directions->height() + 10);
  };
  // Lays the page out for version 2 first. If WriteWidgets later checks the version-1 radio in
  // BuildPage, its toggled signal lays the page out again.
  placeLists(false);

  // Only v1 is connected: v1 and v2 are auto-exclusive siblings, so choosing v2 also toggles v1
  // off and reaches this handler with false.
  QObject::connect(v1, &QRadioButton::toggled, box, [placeLists, resized = context.pageResized, box](bool version1) {
    placeLists(version1);
    // The panel area follows the new height once the switch is handled.
    if (resized) QTimer::singleShot(0, box, resized);
  });

  // The value box edits the selected item of the visible write list.
  auto visibleWriteList = [writeV1, writeV2] { return writeV1->isHidden() ? writeV2 : writeV1; };
  // Selecting an item in either write list loads that item's value part into the value box; a
  // selection that becomes empty leaves the box as it is.
  for (QListWidget* list : {writeV1, writeV2}) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, box, [list, value] {
      const auto selected = list->selectedItems();
      if (selected.isEmpty()) return;
      value->setText(FromGbk(WriteItemValue(GbkOf(selected.first()->text()))));
    });
  }
  // Writes the value box back into the selected item of the visible write list. An empty box or no
  // selection leaves every item unchanged.
  auto storeValue = [visibleWriteList, value] {
    if (value->text().isEmpty()) return;
    const auto selected = visibleWriteList()->selectedItems();
    if (selected.isEmpty()) return;
    QListWidgetItem* item = selected.first();
    item->setText(FromGbk(WriteItemAfterEdit(GbkOf(item->text()), GbkOf(value->text()))));
  };
  // The value is stored both when the box loses focus and when Enter is pressed.
  auto* focus = new FocusOutFilter(box);
  focus->Watch(value);
  QObject::connect(focus, &FocusOutFilter::focusLost, box, [storeValue](QWidget*) { storeValue(); });
  QObject::connect(value, &QLineEdit::returnPressed, box, storeValue);

  // 列表框菜单: checks, unchecks or inverts every item of the list it was opened on.
  auto* menu = new QMenu(box);
  menu->setObjectName(QStringLiteral("列表框菜单"));
  // Shared by the menu actions and the right-click handlers: each right-click stores the list it
  // was made on, so one menu serves all four lists.
  auto remembered = std::make_shared<QListWidget*>(nullptr);
  const std::array<QString, 3> entries = {QStringLiteral("&1、全部选中"), QStringLiteral("&2、全部不选"),
                                          QStringLiteral("&3、全部反选")};
  // entry is 1, 2 or 3 in menu order and goes to ApplyListMenu, which rewrites the checks vector;
  // the list's check states are then set from it item by item.
  for (int entry = 1; entry <= 3; ++entry) {
    QAction* action = menu->addAction(entries[static_cast<std::size_t>(entry - 1)]);
    QObject::connect(action, &QAction::triggered, box, [remembered, entry] {
      QListWidget* list = *remembered;
      // Before any right-click no list is remembered, and the action does nothing.
      if (!list) return;
      std::vector<bool> checks;
      for (int i = 0; i < list->count(); ++i) checks.push_back(list->item(i)->checkState() == Qt::Checked);
      ApplyListMenu(checks, entry);
      for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checks[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    });
  }
  for (QListWidget* list : {nameV1, nameV2, writeV1, writeV2}) {
    QObject::connect(list, &QListWidget::customContextMenuRequested, box, [list, menu, remembered](QPoint at) {
      *remembered = list;
      // The request point is in viewport coordinates, so it is mapped through the viewport to put
      // the menu at the cursor.
      menu->popup(list->viewport()->mapToGlobal(at));
    });
  }

  // The how-to popup has no address; the ID3 popup below also passes the encyclopedia address.
  QObject::connect(howTo, &LinkLabel::clicked, box, [&n, howToHelp] {
    n.InfoPopup(howToHelp.title, howToHelp.text, {}, {});
  });
  QObject::connect(intro, &LinkLabel::clicked, box, [&n, introHelp] {
    n.InfoPopup(introHelp.title, introHelp.text, id3EncyclopediaAddress(), {});
  });

  // The direct rename runs as an operation, so a slow file does not hold up the window.
  QObject::connect(direct, &LinkLabel::clicked, box,
                   [page, ws = context.workspace, selectedRow = context.selectedRow, run = context.runOperation] {
                     // Without a workspace or an operation runner, the link does nothing.
                     if (!ws || !run) return;
                     // The settings are read at click time and captured by value in the work, so
                     // later edits on the page do not change a rename already started.
                     const MediaSettings settings = *readMedia(page)->As<MediaSettings>();
                     // -1 when no row source is given or no row is highlighted.
                     const int row = selectedRow ? selectedRow() : -1;
                     run([ws, settings, row] { DirectRenameMedia(*ws, settings, row); });
                   });
}

}  // namespace corvanel::shell
