// Helpers for the window tests: a main window with its own settings file, waiting for
// its operations, reading balloons and list texts as UTF-8, and a base for test classes
// that gives each test function new folders for the settings and the files.
#pragma once

#include "shell/window/main_window.h"
#include "shell/notify/notification_center.h"
#include "support/temp_dir.h"

#include <QObject>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvanel::test {

// A shown main window on its own settings file that has not run its start-up yet.
inline std::unique_ptr<shell::MainWindow> NewWindow(const std::string& settingsPath) {
  // An accepted exit leaves the test's event loop running.
  auto w = std::make_unique<shell::MainWindow>(shell::MainWindow::Options{settingsPath, [] {}});
  w->show();
  return w;
}

inline std::unique_ptr<shell::MainWindow> OpenWindow(const std::string& settingsPath,
                                                     const std::string& startPath = {}) {
  auto w = NewWindow(settingsPath);
  w->RunStartup(startPath);
  return w;
}

// Starts an operation and waits for it to end (and for the window to take in its result).
inline bool RunAndWait(shell::MainWindow& w, const std::function<void()>& start, int timeoutMs = 20000) {
  QSignalSpy done(&w, &shell::MainWindow::operationFinished);
  start();
  if (done.isEmpty() && !done.wait(timeoutMs)) return false;
  QCoreApplication::processEvents();
  w.RefreshTick();
  return true;
}

inline std::vector<std::string> BalloonTitles(shell::MainWindow& w) {
  std::vector<std::string> titles;
  for (const auto& b : w.center().Balloons()) titles.push_back(U(b.title));
  return titles;
}

inline shell::NotificationCenter::BalloonRecord LastBalloon(shell::MainWindow& w) {
  const auto all = w.center().Balloons();
  return all.empty() ? shell::NotificationCenter::BalloonRecord{} : all.back();
}

inline std::vector<std::string> ColumnTexts(shell::MainWindow& w, int column) {
  std::vector<std::string> texts;
  for (int r = 0; r < w.workspace().list.RowCount(); ++r) texts.push_back(U(w.workspace().list.Text(r, column)));
  return texts;
}

template <class T>
T* Find(QObject& root, const char16_t* name) {
  return root.findChild<T*>(QString::fromUtf16(name));
}

// Presses a panel button unless its page is already shown.
inline void SelectPanel(shell::MainWindow& w, const char16_t* button) {
  auto* b = Find<QToolButton>(w, button);
  QVERIFY(b);
  if (!b->isChecked()) QTest::mouseClick(b, Qt::LeftButton);
}

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A test class whose every test function gets a new, empty folder for the settings file
// and another for the files it works on, both removed after it. A class that has its own
// init() or cleanup() calls these first.
class WindowTest : public QObject {
  Q_OBJECT

 protected:
  std::unique_ptr<TempDir> home_;
  std::unique_ptr<TempDir> files_;

  std::string settingsPath() const { return home_->path() + "/Corvanel.ini"; }
  // A window on the settings file that has read the files folder through its tree; null
  // when the read did not end.
  std::unique_ptr<shell::MainWindow> openOnFiles() const;

 protected Q_SLOTS:
  void init();
  void cleanup();
};

}  // namespace corvanel::test
