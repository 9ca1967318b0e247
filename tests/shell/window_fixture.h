// Helpers for the window tests: a main window with its own settings file, waiting for
// its operations, and reading balloons and list texts as UTF-8.
#pragma once

#include "shell/main_window.h"
#include "shell/notify/notification_center.h"
#include "support/temp_dir.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvanel::test {

inline std::unique_ptr<shell::MainWindow> OpenWindow(const std::string& settingsPath,
                                                     const std::string& startPath = {}) {
  // An accepted exit leaves the test's event loop running.
  auto w = std::make_unique<shell::MainWindow>(shell::MainWindow::Options{settingsPath, [] {}});
  w->show();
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

}  // namespace corvanel::test
