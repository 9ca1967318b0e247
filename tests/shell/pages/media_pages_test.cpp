// The 媒体 and 增强 pages driven through their controls: names from tags, a tag write and
// its undo in the version the page selects, the write-list value box, the lists' menu,
// the version switch resizing the panel area, an attribute preview, help links and the
// direct actions.
#include "shell/window_fixture.h"

#include "filelist/row_text.h"
#include "media/id3v2.h"
#include "platform/file_system.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

using namespace corvanel;
using namespace corvanel::test;

namespace {

void click(shell::MainWindow& w, const char16_t* link) {
  QTest::mouseClick(Find<QWidget>(w, link), Qt::LeftButton);
}

// Ticks the items of a tag list with these captions, as a click on their boxes would.
void tick(shell::MainWindow& w, const char16_t* list, const std::vector<QString>& captions) {
  auto* l = Find<QListWidget>(w, list);
  for (const QString& caption : captions) {
    const auto found = l->findItems(caption, Qt::MatchStartsWith);
    QVERIFY(!found.isEmpty());
    found.first()->setCheckState(Qt::Checked);
  }
}

std::vector<bool> checks(shell::MainWindow& w, const char16_t* list) {
  auto* l = Find<QListWidget>(w, list);
  std::vector<bool> result;
  for (int i = 0; i < l->count(); ++i) result.push_back(l->item(i)->checkState() == Qt::Checked);
  return result;
}

Id3v2Fields readTag(const std::string& path) {
  Id3v2Fields fields;
  ReadId3v2(G(path), fields);
  return fields;
}

// Highlights a row, then waits for the instant preview that the new current row starts,
// so that its balloons come before what the test does next.
void selectRow(shell::MainWindow& w, int row) {
  auto* list = Find<QTableView>(w, u"列表框");
  QSignalSpy shown(&w, &shell::MainWindow::previewShown);
  list->setCurrentIndex(list->model()->index(row, 0));
  if (shown.isEmpty()) shown.wait(10000);
}

}  // namespace

class MediaPagesTest : public WindowTest {
  Q_OBJECT

 private:
  // A small MP3 with an ID3v2 tag: title T, artist A, album B.
  std::string writeSong(const std::string& name) {
    const std::string path = files_->write(name, std::string(64, '\xFF'));
    Id3v2Fields fields;
    fields.title = "T";
    fields.artist = "A";
    fields.album = "B";
    if (!WriteId3v2(G(path), fields)) return {};
    return path;
  }

 private Q_SLOTS:
  void previewNamesFromTagsThenWriteATagAndUndoIt() {
    const std::string song = writeSong("song.mp3");
    QVERIFY(!song.empty());
    auto w = openOnFiles();
    QVERIFY(w);
    SelectPanel(*w, u"超级按钮媒体");

    // Checked in the other order: the list order decides, title first.
    tick(*w, u"列表框标签到文件名_版本2", {QStringLiteral("演唱者"), QStringLiteral("歌曲名")});
    Find<QLineEdit>(*w, u"编辑框标签到文件名_间隔符")->setText(QStringLiteral(" - "));
    QVERIFY(RunAndWait(*w, [&] { w->StartRun(RunMode::Preview); }));
    QCOMPARE(ColumnTexts(*w, kColPreview), (std::vector<std::string>{"T - A.mp3"}));
    QCOMPARE(files_->list(), (std::vector<std::string>{"song.mp3"}));

    // A new title through the value box: select the item, type, leave the box.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    Find<QRadioButton>(*w, u"单选框标签到标签")->click();
    auto* writeList = Find<QListWidget>(*w, u"列表框标签到标签_版本2");
    auto* value = Find<QLineEdit>(*w, u"编辑框标签到标签_当前信息");
    writeList->setCurrentRow(0);
    value->setFocus();
    value->setText(QStringLiteral("X"));
    Find<QLineEdit>(*w, u"编辑框标签到文件名_间隔符")->setFocus();
    QCOMPARE(writeList->item(0)->text(), QStringLiteral("歌曲名：X"));
    writeList->setCurrentRow(4);
    QCOMPARE(value->text(), QString());
    writeList->setCurrentRow(0);
    QCOMPARE(value->text(), QStringLiteral("X"));
    tick(*w, u"列表框标签到标签_版本2", {QStringLiteral("歌曲名")});

    QVERIFY(RunAndWait(*w, [&] { w->StartRun(RunMode::Rename); }));
    QCOMPARE(readTag(song).title, std::string("X"));
    QCOMPARE(readTag(song).album, std::string("B"));

    // Undo writes back in the version the page shows now: ID3v2 restores the title.
    QVERIFY(RunAndWait(*w, [&] { w->StartUndo(); }));
    QCOMPARE(readTag(song).title, std::string("T"));

    // With ID3v1 chosen at the time of the undo, the ID3v2 tag is not touched.
    QVERIFY(RunAndWait(*w, [&] { w->StartRun(RunMode::Rename); }));
    QCOMPARE(readTag(song).title, std::string("X"));
    Find<QRadioButton>(*w, u"单选框标签版本1")->click();
    QVERIFY(RunAndWait(*w, [&] { w->StartUndo(); }));
    QCOMPARE(readTag(song).title, std::string("X"));
  }

  void versionSwitchListMenuHelpAndDirectRename() {
    QVERIFY(!writeSong("song.mp3").empty());
    auto w = openOnFiles();
    QVERIFY(w);
    SelectPanel(*w, u"超级按钮媒体");
    auto* tabs = Find<QStackedWidget>(*w, u"选择夹");
    QCOMPARE(tabs->size(), QSize(339, 313));

    // ID3v1 shows the shorter lists; the boxes and the panel area follow.
    Find<QRadioButton>(*w, u"单选框标签版本1")->click();
    QCoreApplication::processEvents();
    QVERIFY(!Find<QListWidget>(*w, u"列表框标签到文件名_版本1")->isHidden());
    QVERIFY(Find<QListWidget>(*w, u"列表框标签到文件名_版本2")->isHidden());
    const int shorter = Find<QWidget>(*w, u"分组框MP3标签")->height();
    QVERIFY(shorter < 313);
    QCOMPARE(tabs->height(), shorter);
    Find<QRadioButton>(*w, u"单选框标签版本2")->click();
    QCoreApplication::processEvents();
    QCOMPARE(tabs->size(), QSize(339, 313));

    // The context menu acts on the list it was opened on.
    auto* nameList = Find<QListWidget>(*w, u"列表框标签到文件名_版本2");
    nameList->item(1)->setCheckState(Qt::Checked);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10), nameList->viewport()->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(nameList->viewport(), &rightClick);
    auto* menu = Find<QMenu>(*w, u"列表框菜单");
    QVERIFY(menu->isVisible());
    menu->actions().at(2)->trigger();  // 全部反选
    menu->hide();
    std::vector<bool> inverted(13, true);
    inverted[1] = false;
    QCOMPARE(checks(*w, u"列表框标签到文件名_版本2"), inverted);
    QCOMPARE(checks(*w, u"列表框标签到标签_版本2"), std::vector<bool>(13, false));

    click(*w, u"链接框MP3标签如何操作");
    QCOMPARE(U(w->center().Popups().back().title), std::string("如何操作MP3标签信息？"));

    // Direct rename of the current row with title and artist.
    menu->actions().at(1)->trigger();  // 全部不选
    tick(*w, u"列表框标签到文件名_版本2", {QStringLiteral("歌曲名"), QStringLiteral("演唱者")});
    Find<QLineEdit>(*w, u"编辑框标签到文件名_间隔符")->setText(QStringLiteral(" - "));
    click(*w, u"链接框直接更名媒体");  // no current row yet
    QCoreApplication::processEvents();
    QTRY_COMPARE(U(LastBalloon(*w).title), std::string("尚未选择文件"));
    selectRow(*w, 0);
    QVERIFY(RunAndWait(*w, [&] { click(*w, u"链接框直接更名媒体"); }));
    QCOMPARE(files_->list(), (std::vector<std::string>{"T - A.mp3"}));
    QCOMPARE(ColumnTexts(*w, kColName), (std::vector<std::string>{"T - A.mp3"}));
    QCOMPARE(U(LastBalloon(*w).title), std::string("T - A.mp3"));
    QCOMPARE(U(LastBalloon(*w).text), std::string("命名当前选择MP3文件成功"));
  }

  void enhancedAttributePreviewTicksHelpAndDirectApply() {
    files_->write("a.txt", "1");
    auto w = openOnFiles();
    QVERIFY(w);
    SelectPanel(*w, u"超级按钮增强");
    QCOMPARE(Find<QStackedWidget>(*w, u"选择夹")->size(), QSize(464, 224));

    // A time box and the attribute box exclude each other.
    auto* changeTime = Find<QCheckBox>(*w, u"选择框修改修改时间");
    auto* changeAttributes = Find<QCheckBox>(*w, u"选择框修改属性");
    changeTime->click();
    changeAttributes->click();
    QVERIFY(changeAttributes->isChecked());
    QVERIFY(!changeTime->isChecked());
    Find<QCheckBox>(*w, u"选择框属性存档")->click();
    Find<QCheckBox>(*w, u"选择框属性只读")->click();
    QVERIFY(RunAndWait(*w, [&] { w->StartRun(RunMode::Preview); }));
    QCOMPARE(ColumnTexts(*w, kColAttributes), (std::vector<std::string>{U(AttributeText(33))}));

    click(*w, u"链接框文件时间");
    QCOMPARE(U(LastBalloon(*w).title), std::string("修改文件时间"));

    // Direct apply: the modification hour of the current row, date kept.
    click(*w, u"读电脑时间_修改时间");
    QVERIFY(!Find<QLineEdit>(*w, u"编辑框修改时间_小时")->text().isEmpty());
    changeTime->click();
    QVERIFY(!changeAttributes->isChecked());
    Find<QCheckBox>(*w, u"选择框修改时间_不改日期")->click();
    Find<QLineEdit>(*w, u"编辑框修改时间_小时")->setText(QStringLiteral("8"));
    Find<QLineEdit>(*w, u"编辑框修改时间_分钟")->clear();
    Find<QLineEdit>(*w, u"编辑框修改时间_秒")->clear();
    selectRow(*w, 0);
    QVERIFY(RunAndWait(*w, [&] { click(*w, u"链接框直接更名增强"); }));
    QCOMPARE(U(LastBalloon(*w).text), std::string("命名当前选择文件成功"));
    platform::FileTimes times{};
    const auto readTimes = platform::ReadFileTimes(G(files_->path() + "/a.txt"));
    QVERIFY(readTimes.ok());
    times = *readTimes;
    QCOMPARE(times[2].hour, 8);
  }
};

QTEST_MAIN(MediaPagesTest)
#include "media_pages_test.moc"
