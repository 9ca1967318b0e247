// An accepted exit ends the program's event loop whatever is showing or running. Each case
// runs the application's own event loop, as the program does, and ends it only through the
// window; a generous guard ends a loop that would hang.
#include "shell/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

using namespace corvanel;
using namespace corvanel::test;

namespace {

constexpr int kHangGuardMs = 60000;

// Runs the application's event loop; false when the guard had to end it.
bool RunLoopUntilExit(int& code) {
  bool hung = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    hung = true;
    QCoreApplication::exit(1);
  });
  guard.start(kHangGuardMs);
  code = QCoreApplication::exec();
  return !hung;
}

}  // namespace

class WindowExitTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempDir> home_;
  std::string settingsPath() const { return home_->path() + "/Corvanel.ini"; }
  std::unique_ptr<shell::MainWindow> openRealWindow(const std::string& start = {}) {
    // The window as the program makes it: an accepted exit ends the application's loop.
    auto w = std::make_unique<shell::MainWindow>(shell::MainWindow::Options{settingsPath(), {}});
    w->show();
    w->RunStartup(start);
    return w;
  }

 private Q_SLOTS:
  void init() { home_ = std::make_unique<TempDir>(); }
  void cleanup() { home_.reset(); }

  void exitEndsTheLoopWithAPopupAndABalloonShowing() {
    auto w = openRealWindow();
    w->center().InfoPopup(G("帮助"), G("一段说明文字"), {}, {});
    w->center().TrayBalloon(G("提示"), G("气球文字"), 1);
    QWidget* popup = w->center().PopupWindow();
    QVERIFY(popup && popup->isVisible());
    auto* balloon = w->findChild<QWidget*>(QStringLiteral("trayBalloonFrame"));
    QVERIFY(balloon && balloon->isVisible());

    QTimer::singleShot(0, w.get(), [&] { w->Action(QStringLiteral("&9、退出程序"))->trigger(); });
    int code = -1;
    QVERIFY(RunLoopUntilExit(code));
    QCOMPARE(code, 0);
    QVERIFY(!popup->isVisible());
    QVERIFY(!balloon->isVisible());
    QVERIFY(!w->isVisible());
    QVERIFY(!w->center().TrayIconInstalled());
  }

  // A read asks before it drops the undo records; exiting while that question is up
  // answers it Cancel, so the list and the undo records stay as they were.
  void exitAnswersAWorkersQuestionWithCancel() {
    TempDir files;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) files.write(name);
    auto w = openRealWindow(files.path());
    QTRY_COMPARE_WITH_TIMEOUT(w->workspace().list.RowCount(), 3, 20000);
    QTRY_VERIFY(!w->OperationRunning());
    w->workspace().undoLog.push_back(UndoRecord{});

    QTimer poll;
    connect(&poll, &QTimer::timeout, w.get(), [&] {
      if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
      poll.stop();
      w->close();
    });
    QTimer::singleShot(0, w.get(), [&] {
      w->Action(QStringLiteral("&4、读入文件"))->trigger();
      poll.start(20);
    });
    int code = -1;
    QVERIFY(RunLoopUntilExit(code));
    QCOMPARE(code, 0);
    QVERIFY(!w->OperationRunning());
    const auto boxes = w->center().MessageBoxes();
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].answer, kIdCancel);
    QCOMPARE(w->workspace().list.RowCount(), 3);
    QCOMPARE(w->workspace().undoLog.size(), std::size_t{1});
  }
};

QTEST_MAIN(WindowExitTest)
#include "window_exit_test.moc"
