// The list model repaints only what changed: a refresh with nothing new sends no signal.
#include "shell/window/file_list_model.h"

#include <QSignalSpy>
#include <QtTest>

using namespace corvanel;

class FileListModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void refreshOfUnchangedListSendsNothing() {
    FileList list;
    for (const char* name : {"a.txt", "b.txt"}) {
      FileListRow row;
      row.columns[kColName] = name;
      list.Append(std::move(row));
    }
    shell::FileListModel model(list);
    model.Refresh();
    QCOMPARE(model.rowCount(), 2);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QVERIFY(!model.Refresh());
    QVERIFY(!model.Refresh());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(inserted.count(), 0);

    // A bulk read leaves the list unchanged; a bulk edit is a change.
    list.ReadRows([](const FileList::Rows& rows) { return rows.size(); });
    QVERIFY(!model.Refresh());
    TickRows(list, TickMode::All);
    QVERIFY(model.Refresh());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(reset.count(), 0);
  }
};

QTEST_MAIN(FileListModelTest)
#include "file_list_model_test.moc"
