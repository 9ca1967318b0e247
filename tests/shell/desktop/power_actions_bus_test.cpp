// The power actions against a logind stand-in (python3-dbusmock's logind template) on the
// test's private session bus, which the window is told to use as its system bus. The real
// system bus is made unreachable before anything starts.
#include "shell/window_fixture.h"

#include "platform/text_codec.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace corvanel;
using namespace corvanel::test;
using platform::Gbk;

namespace {

// Set before QApplication exists, so nothing in this process can reach the real buses'
// services but the private session bus of dbus-run-session.
const bool kIsolated = [] {
  // Runs at static initialisation, before main and QApplication, so any code in this process that
  // opens the default system bus fails instead of reaching the real login service.
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/corvanel-test-system-bus");
  // The log-off row expects TerminateSession to carry this same id, shown quoted, so the window
  // has to take the session to end from this variable, space included.
  qputenv("XDG_SESSION_ID", "c 7");
  return true;
}();

// The log's lines without their time stamps: "PowerOff False".
QStringList calls(const QString& logPath) {
  // Each log line looks like "12.5 PowerOff False". It is cut after its first blank, leaving
  // "PowerOff False".
  QFile f(logPath);
  QStringList out;
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const int blank = line.indexOf(' ');
    // Lines with no blank are dropped, such as the empty piece after the final newline, and so are
    // lines that start with one.
    if (blank > 0) out << QString::fromUtf8(line.mid(blank + 1));
  }
  return out;
}

}  // namespace

class PowerActionsBusTest : public QObject {
  Q_OBJECT

  TempDir dir_;
  QProcess logind_;
  QString log_;

  std::unique_ptr<shell::MainWindow> openWindow(bool silent) {
    auto w = OpenWindow(dir_.path() + "/Corvanel.ini");
    w->SetSystemBusAddress(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    QAction* silence = w->Action(QStringLiteral("&6、沉默"));
    // Triggering flips the checkable item, so it is triggered only when its state differs from the
    // one wanted, whatever the settings file restored.
    if (silence->isChecked() != silent) silence->trigger();
    return w;
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(kIsolated);
    QVERIFY2(!qEnvironmentVariableIsEmpty("CORVANEL_PRIVATE_BUS"), "runs only on a private session bus");
    // The log sits in the temporary directory so each run starts without old calls.
    log_ = QString::fromStdString(dir_.path() + "/logind.log");
  }

  void init() {
    QFile::remove(log_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // systemEnvironment() reads this process's environment, which already holds kIsolated's
    // unreachable system bus address. The child's system bus is therefore replaced with the
    // session bus, so the logind template registers where the tests look.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
    logind_.setProcessEnvironment(env);
    // The system's Python, where the Debian package python3-dbusmock lives.
    logind_.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                   QStringLiteral("logind"), QStringLiteral("-l"), log_});
    // Only confirms the process launched; registering the name on the bus happens later.
    QVERIFY(logind_.waitForStarted());
    // Python startup and module import can be slow, so registration is awaited for up to 20 s
    // before any item is triggered.
    QTRY_VERIFY_WITH_TIMEOUT(
        QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value(),
        20000);
  }

  void cleanup() {
    logind_.terminate();
    logind_.waitForFinished();
  }

  void eachItemCallsItsMethod_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("question");
    QTest::newRow("power off") << "&1、关机" << "PowerOff True" << "您确定要关机吗?";
    QTest::newRow("restart") << "&2、重启" << "Reboot True" << "您确定要重启吗?";
    QTest::newRow("log off") << "&3、注销" << "TerminateSession \"c 7\"" << "您确定要注销吗?";
    QTest::newRow("standby") << "&4、休眠" << "Suspend True" << "您确定要休眠吗?";
    QTest::newRow("hibernate") << "&5、冬眠" << "Hibernate True" << "您确定要冬眠吗?";
  }
  void eachItemCallsItsMethod() {
    QFETCH(QString, item);
    QFETCH(QString, call);
    QFETCH(QString, question);
    auto w = openWindow(false);
    // The recorded box still counts, but it returns yes at once instead of blocking the test on a
    // dialog.
    w->center().SetAutomaticAnswer(kIdYes);
    // Counted first so the final check proves a successful call adds no balloon.
    const std::size_t before = w->center().Balloons().size();
    w->Action(item)->trigger();
    // The D-Bus call is sent asynchronously, so the log is polled until exactly this one line has
    // arrived.
    QTRY_COMPARE(calls(log_), QStringList{call});
    const auto boxes = w->center().MessageBoxes();
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(U(boxes[0].text), question.toStdString());
    QCOMPARE(boxes[0].style, static_cast<int>(kMbYesNoQuestion));
    QCOMPARE(w->center().Balloons().size(), before);
  }

  void noCancelsAndSilenceSkipsTheQuestion() {
    auto w = openWindow(false);
    // The power-off question is answered no, so nothing may reach the log.
    w->center().SetAutomaticAnswer(kIdNo);
    w->Action(QStringLiteral("&1、关机"))->trigger();
    QCOMPARE(w->center().MessageBoxes().size(), std::size_t{1});
    // The window opened with silence off, so this trigger turns it on and the restart after it is
    // sent without a question.
    w->Action(QStringLiteral("&6、沉默"))->trigger();
    w->Action(QStringLiteral("&2、重启"))->trigger();
    // Only the restart arrives: the refused power-off sent nothing.
    QTRY_COMPARE(calls(log_), QStringList{QStringLiteral("Reboot True")});
    // Still one box: the silenced restart asked nothing.
    QCOMPARE(w->center().MessageBoxes().size(), std::size_t{1});
  }

  void ctrlForcesAndSaysSo() {
    auto w = openWindow(false);
    w->center().SetAutomaticAnswer(kIdYes);
    // Key clicks are delivered through the window system, so the window must be active before the
    // Ctrl shortcut can reach it.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Ctrl+F1 is expected to reach the same power-off action and force it, which the log shows as
    // False in place of the plain row's True.
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
    QTRY_COMPARE(calls(log_), QStringList{QStringLiteral("PowerOff False")});
    const auto boxes = w->center().MessageBoxes();
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(U(boxes[0].text), std::string("您确定要关机吗?\r\n\r\n由于您按下了Ctrl键，因此若选择是将强制关机"));
  }

  void aRefusedCallShowsTheFailureBalloon() {
    // Silent, so no question box stands between the trigger and the failure.
    auto w = openWindow(true);
    // An address that cannot be connected to makes the call fail before it is sent.
    w->SetSystemBusAddress(QStringLiteral("unix:path=/nonexistent/corvanel-test-no-bus"));
    const std::size_t before = w->center().Balloons().size();
    w->Action(QStringLiteral("&2、重启"))->trigger();
    // The failure balloon may appear after the trigger returns, so its count is polled.
    QTRY_COMPARE(w->center().Balloons().size(), before + 1);
    const auto b = LastBalloon(*w);
    QCOMPARE(U(b.title), std::string("任务执行失败"));
    QCOMPARE(U(b.text), std::string("重启操作执行失败！"));
    QCOMPARE(b.icon, static_cast<int>(BalloonIcon::Warning));
    // A bus without logind refuses as well.
    logind_.terminate();
    logind_.waitForFinished();
    w->SetSystemBusAddress(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    w->Action(QStringLiteral("&5、冬眠"))->trigger();
    QTRY_COMPARE(w->center().Balloons().size(), before + 2);
    QCOMPARE(U(LastBalloon(*w).text), std::string("冬眠操作执行失败！"));
    QVERIFY(calls(log_).isEmpty());
  }

  void helpShowsTheExplanation() {
    auto w = openWindow(false);
    // No automatic answer is set; the help item is expected to show a popup, not a message box.
    w->Action(QStringLiteral("&7、说明"))->trigger();
    const auto popups = w->center().Popups();
    QCOMPARE(popups.size(), std::size_t{1});
    QCOMPARE(U(popups[0].title), std::string("操作提示"));
    QVERIFY(U(popups[0].text).starts_with("注意在Windows95/98/ME下冬眠等同于休眠。\r\n\r\n"));
    // An empty link means the help popup opens nothing when clicked.
    QCOMPARE(popups[0].link, std::string());
  }
};

QTEST_MAIN(PowerActionsBusTest)
#include "power_actions_bus_test.moc"
