// The file managers' context-menu entries: what "&1、添加" writes under the user's data
// folder, that a clicked path reaches the program unchanged, and that "&2、删除" removes
// exactly those files.
#include "shell/window_fixture.h"

#include "shell/desktop/context_menu.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace corvanel;
using namespace corvanel::test;

namespace {

// Walks root recursively, hidden files included, and gives paths relative to root, sorted so the
// comparison does not depend on walk order.
QStringList filesBelow(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
  out.sort();
  return out;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as "<missing>", so a missing file never compares equal to
  // empty content.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A stand-in program that writes its arguments, one per line, into args.txt beside itself.
QString writeArgumentRecorder(const QString& folder, const QString& name) {
  QDir().mkpath(folder);
  const QString path = folder + u'/' + name;
  QFile f(path);
  // Returns an empty string when the file cannot be written; the caller checks for it.
  if (!f.open(QIODevice::WriteOnly)) return {};
  // Quoting "$@" and each "$a" keeps every argument whole, one per line. The output goes to
  // args.txt in the script's own folder through dirname "$0".
  f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
  f.close();
  // The owner execute bit lets gio and the Nautilus script run the program.
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  return path;
}

}  // namespace

class ContextMenuTest : public QObject {
  Q_OBJECT

  TempDir dir_;
  QString dataHome_;

 private Q_SLOTS:
  // Qt Test calls init before each test function, so each starts with a fresh data folder holding
  // only other.desktop. XDG_DATA_HOME points there, and the window's add action writes below it.
  void init() {
    dataHome_ = QString::fromStdString(dir_.path()) + QStringLiteral("/data");
    QDir(dataHome_).removeRecursively();
    QDir().mkpath(dataHome_ + QStringLiteral("/applications"));
    // Someone else's entry in the same folders stays untouched.
    QFile other(dataHome_ + QStringLiteral("/applications/other.desktop"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\n");
    other.close();
    qputenv("XDG_DATA_HOME", dataHome_.toUtf8());
  }

  void addWritesTheEntriesAndRemoveDeletesExactlyThem() {
    auto w = OpenWindow(dir_.path() + "/Corvanel.ini");
    const QString program = QCoreApplication::applicationFilePath();
    const std::size_t before = w->center().Balloons().size();
    // Each action is triggered twice: a second add must not duplicate any file, and a second
    // remove still reports success with nothing left.
    for (int round = 0; round < 2; ++round) w->Action(QStringLiteral("&1、添加"))->trigger();
    QCOMPARE(filesBelow(dataHome_),
             (QStringList{QStringLiteral("applications/corvanel-context.desktop"),
                          QStringLiteral("applications/other.desktop"),
                          QStringLiteral("kio/servicemenus/corvanel.desktop"),
                          QStringLiteral("nautilus/scripts/Corvanel"),
                          QStringLiteral("nemo/actions/corvanel.nemo_action")}));
    // The program path goes in double quotes, and %f passes one clicked file.
    const QByteArray exec = "\"" + program.toUtf8() + "\" %f";
    QCOMPARE(readAll(dataHome_ + QStringLiteral("/applications/corvanel-context.desktop")),
             "[Desktop Entry]\nType=Application\nName=Corvanel\nIcon=corvanel\nExec=" + exec +
                 "\nTerminal=false\nNoDisplay=true\nMimeType=inode/directory;application/octet-stream;\n");
    QCOMPARE(readAll(dataHome_ + QStringLiteral("/kio/servicemenus/corvanel.desktop")),
             "[Desktop Entry]\nType=Service\nMimeType=all/all;\nActions=corvanel;\nX-KDE-Priority=TopLevel\n\n"
             "[Desktop Action corvanel]\nName=Corvanel\nIcon=corvanel\nExec=" + exec + "\n");
    QCOMPARE(readAll(dataHome_ + QStringLiteral("/nemo/actions/corvanel.nemo_action")),
             "[Nemo Action]\nName=Corvanel\nComment=Corvanel\nIcon-Name=corvanel\nExec='" + program.toUtf8() +
                 "' %F\nSelection=s\nExtensions=any;\n");
    QCOMPARE(readAll(dataHome_ + QStringLiteral("/nautilus/scripts/Corvanel")),
             "#!/bin/sh\nif [ \"$#\" -eq 0 ]; then set -- \"$PWD\"; fi\n"
             "case \"$1\" in /*) target=$1 ;; *) target=$PWD/$1 ;; esac\nexec '" + program.toUtf8() +
                 "' \"$target\"\n");
    // The Nautilus script and the KIO service menu must be executable.
    QVERIFY(QFileInfo(dataHome_ + QStringLiteral("/nautilus/scripts/Corvanel")).isExecutable());
    QVERIFY(QFileInfo(dataHome_ + QStringLiteral("/kio/servicemenus/corvanel.desktop")).isExecutable());

    for (int round = 0; round < 2; ++round) w->Action(QStringLiteral("&2、删除"))->trigger();
    QCOMPARE(filesBelow(dataHome_), QStringList{QStringLiteral("applications/other.desktop")});

    const auto balloons = w->center().Balloons();
    // One balloon per trigger. The second of each pair is checked, so repeating an action gives
    // the same completion message.
    QCOMPARE(balloons.size(), before + 4);
    QCOMPARE(U(balloons[before + 1].title), std::string("添加完毕"));
    QCOMPARE(U(balloons[before + 1].text), std::string("资源管理器的右键启动菜单项已添加！"));
    QCOMPARE(U(balloons[before + 3].title), std::string("删除完毕"));
    QCOMPARE(U(balloons[before + 3].text), std::string("资源管理器的右键启动菜单项已删除！"));
    QCOMPARE(balloons[before + 3].icon, static_cast<int>(BalloonIcon::Information));
  }

  // Exec lines as each format reads them: a desktop entry's quoting inside double quotes
  // (with the key file's own backslash escape on top), single quotes for Nemo's shell parse.
  void execLinesQuoteTheProgramPath() {
    // The path holds double quotes, $, a backtick, a backslash, a percent sign and an apostrophe.
    const QString program = QStringLiteral("/opt/a \"b\" $c `d` \\e 5%/it's/corvanel");
    QVERIFY(shell::AddContextMenuEntries(dataHome_, program));
    auto execLine = [this](const QString& relative) {
      for (const QByteArray& line : readAll(dataHome_ + relative).split('\n'))
        if (line.startsWith("Exec=")) return line;
      return QByteArray();
    };
    const QByteArray desktop = "Exec=\"/opt/a \\\\\"b\\\\\" \\\\$c \\\\`d\\\\` \\\\\\\\e 5%%/it's/corvanel\" %f";
    QCOMPARE(execLine(QStringLiteral("/applications/corvanel-context.desktop")), desktop);
    QCOMPARE(execLine(QStringLiteral("/kio/servicemenus/corvanel.desktop")), desktop);
    // Nemo gets the single-quoted shell form, with the apostrophe written as '\'' and backslashes
    // again doubled, so \e ends as \\e. % is not doubled here.
    QCOMPARE(execLine(QStringLiteral("/nemo/actions/corvanel.nemo_action")),
             QByteArray("Exec='/opt/a \"b\" $c `d` \\\\e 5%/it'\\\\''s/corvanel' %F"));
  }

  void aFailedWriteIsReported() {
    // The data folder is a file: nothing can be written below it.
    QDir(dataHome_).removeRecursively();
    // A plain file at the data folder's path makes every write below it fail.
    QFile blocker(dataHome_);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto w = OpenWindow(dir_.path() + "/Corvanel.ini");
    w->Action(QStringLiteral("&1、添加"))->trigger();
    QCOMPARE(U(LastBalloon(*w).title), std::string("添加失败"));
    QCOMPARE(LastBalloon(*w).icon, static_cast<int>(BalloonIcon::Warning));
    // Removed so the next init can create the folder again; removeRecursively does not delete a
    // plain file.
    QFile::remove(dataHome_);
  }

  // The clicked path, and the program's own path, reach the program as one argument each
  // whatever they contain: the desktop entry through GLib's launcher, the Nautilus script
  // through the shell.
  void awkwardPathsArriveUnchanged_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("clicked");
    QTest::newRow("blanks") << "my programs" << "a folder/with blanks";
    QTest::newRow("quotes") << "it's \"here\"" << "say \"hi\" it's";
    // If any argument were evaluated by a shell, "touch pwned" would create a file, which the
    // check at the end looks for.
    QTest::newRow("shell characters") << "$HOME `x` \\n ;" << "$(touch pwned); `id` & | ; * %u \\";
    QTest::newRow("chinese") << "程序" << "文件夹 一/歌曲.mp3";
  }
  void awkwardPathsArriveUnchanged() {
    QFETCH(QString, programFolder);
    QFETCH(QString, clicked);
    const QString root = QString::fromStdString(dir_.path()) + QStringLiteral("/launch");
    QDir(root).removeRecursively();
    const QString program = writeArgumentRecorder(root + u'/' + programFolder, QStringLiteral("corvanel"));
    QVERIFY(!program.isEmpty());
    const QString target = root + u'/' + clicked;
    // The clicked path is created as a real folder, so the launchers are given an existing path.
    QDir().mkpath(target);
    QVERIFY(shell::AddContextMenuEntries(dataHome_, program));
    const QString argsFile = root + u'/' + programFolder + QStringLiteral("/args.txt");

    QProcess gio;
    // gio launch runs the desktop entry with the target as its argument.
    gio.start(QStringLiteral("gio"), {QStringLiteral("launch"),
                                      dataHome_ + QStringLiteral("/applications/corvanel-context.desktop"), target});
    QVERIFY(gio.waitForFinished());
    QCOMPARE(gio.exitCode(), 0);
    // The launched program runs apart from gio, so args.txt is polled rather than read once.
    QTRY_COMPARE(readAll(argsFile), target.toUtf8() + "\n");
    // Removed so the script's output below cannot be mistaken for gio's.
    QFile::remove(argsFile);

    // Nautilus runs a script in the shown folder with the selected names as arguments.
    QProcess script;
    const QFileInfo clickedInfo(target);
    // As Nautilus would, the script runs in the parent folder with only the bare name, so it must
    // add $PWD itself to pass a full path.
    script.setWorkingDirectory(clickedInfo.absolutePath());
    script.start(dataHome_ + QStringLiteral("/nautilus/scripts/Corvanel"), {clickedInfo.fileName()});
    QVERIFY(script.waitForFinished());
    QCOMPARE(script.exitCode(), 0);
    // No polling is needed here: the script execs the program, so args.txt is written by the time
    // the script finishes.
    QCOMPARE(readAll(argsFile), target.toUtf8() + "\n");
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/pwned")));
  }
};

QTEST_MAIN(ContextMenuTest)
#include "context_menu_test.moc"
