// 定位文件 and 定位上级 against a file manager on a private session bus: a small
// org.freedesktop.FileManager1 service registered by the test itself. Run only under
// dbus-run-session (CTest does), never on the desktop's own bus.
#include "shell/window_fixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QTableView>
#include <QUrl>

using namespace corvanel;
using namespace corvanel::test;

// Exported under the FileManager1 interface. It records the URI list of each ShowItems call and
// ignores the startup id.
class TestFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
 public:
  QList<QStringList> calls;
 public Q_SLOTS:
  void ShowItems(const QStringList& uris, const QString& startupId) {
    Q_UNUSED(startupId);
    calls.push_back(uris);
  }
};

// Registered as the handler for file URLs, so opening a folder is recorded instead of launching
// anything.
class OpenRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public Q_SLOTS:
  void open(const QUrl& url) { opened.push_back(url); }
};

class FileManagerBusTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void locateShowsTheItemElseOpensTheFolder() {
    if (qEnvironmentVariable("CORVANEL_PRIVATE_BUS") != QStringLiteral("1"))
      QSKIP("needs a private session bus (dbus-run-session)");
    OpenRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    // A separately named connection registers the service, kept apart from the default session
    // connection.
    QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("file-manager"));
    QVERIFY(service.isConnected());
    TestFileManager manager;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    TempDir home, files;
    files.write("a b.txt");
    auto w = OpenWindow(home.path() + "/Corvanel.ini");
    QVERIFY(RunAndWait(*w, [&] {
      w->SetTreeFolder(QString::fromStdString(files.path()));
      w->ReadTreeFolderCommand();
    }));
    auto* list = Find<QTableView>(*w, u"列表框");
    list->selectRow(0);
    QVERIFY(RunAndWait(*w, [&] { w->Action(QStringLiteral("&4、定位文件"))->trigger(); }));
    QVERIFY(RunAndWait(*w, [&] { w->Action(QStringLiteral("&5、定位上级"))->trigger(); }));
    const QString folder = QString::fromStdString(files.path());
    // The file's URI encodes its blank as %20, and 定位上级 shows the folder itself with a trailing
    // slash. Both go to ShowItems, and nothing reaches the URL handler.
    QCOMPARE(manager.calls, (QList<QStringList>{{QStringLiteral("file://") + folder + QStringLiteral("/a%20b.txt")},
                                                {QStringLiteral("file://") + folder + QStringLiteral("/")}}));
    QVERIFY(recorder.opened.isEmpty());
    QVERIFY(U(LastBalloon(*w).text).starts_with("定位上级执行完毕\r\n1 个文件参与执行\r\n"));

    // No file manager on the bus: the folder is opened instead.
    QVERIFY(service.unregisterService(QStringLiteral("org.freedesktop.FileManager1")));
    QVERIFY(RunAndWait(*w, [&] { w->Action(QStringLiteral("&4、定位文件"))->trigger(); }));
    // With the service gone, 定位文件 opens the parent folder through QDesktopServices, and the
    // manager's call count stays at 2.
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/"))});
    QCOMPARE(manager.calls.size(), 2);
    // The handler is removed before the recorder it points to goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  }
};

QTEST_MAIN(FileManagerBusTest)
#include "file_manager_bus_test.moc"
