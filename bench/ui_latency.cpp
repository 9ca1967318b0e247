// How long the window thread waits while a 100,000-file load, sorts by a column, a
// replace-panel run and the instant preview of a row moving 20 times a second go on: a 10 ms timer on the window thread records the largest gap between its ticks, and a
// probe thread posts an event every 10 ms and records how late each one is delivered.
//
// Usage: ui_latency [COUNT] [FOLDER]   (default 100000 files under /dev/shm; 1000000 for the
// million-row figure: every file is checked to exist, as tmpfs limits its inodes)
#include "media/id3v2.h"
#include "platform/file_system.h"
#include "shell/window/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QItemSelectionModel>
#include <QTableView>
#include <QEventLoop>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
  std::mutex mutex;
  std::vector<double> timerGaps;    // ms between consecutive 10 ms ticks
  std::vector<double> postDelays;   // ms from posting to delivery
  void Reset() {
    std::lock_guard lock(mutex);
    timerGaps.clear();
    postDelays.clear();
  }
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void report(const char* phase, Probe& probe, double seconds, int rows) {
  std::lock_guard lock(probe.mutex);
  const double maxGap = probe.timerGaps.empty() ? 0 : *std::max_element(probe.timerGaps.begin(), probe.timerGaps.end());
  const double maxDelay = probe.postDelays.empty() ? 0 : *std::max_element(probe.postDelays.begin(), probe.postDelays.end());
  std::printf("%-8s %7d rows %7.2f s | timer gap max %6.1f ms p99 %5.1f ms | posted event delay max %6.1f ms p99 %5.1f ms (%zu samples)\n",
              phase, rows, seconds, maxGap, percentile(probe.timerGaps, 0.99), maxDelay,
              percentile(probe.postDelays, 0.99), probe.postDelays.size());
}

// Runs the event loop until the window's operation ends.
double waitForOperation(corvanel::shell::MainWindow& w, const std::function<void()>& start) {
  QEventLoop loop;
  QObject::connect(&w, &corvanel::shell::MainWindow::operationFinished, &loop, &QEventLoop::quit);
  QElapsedTimer timer;
  timer.start();
  start();
  if (w.OperationRunning()) loop.exec();
  return static_cast<double>(timer.elapsed()) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::path("/dev/shm") / ("corvanel-ui-latency-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "files");
  std::printf("creating %d files in %s\n", count, folder.c_str());
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06d.txt", i);
    // Empty files: tmpfs gives a file with content a whole page of memory.
    std::ofstream file(folder / "files" / name);
    if (!file) {
      std::fprintf(stderr, "could not create file %d of %d (inode or space limit?)\n", i + 1, count);
      return 1;
    }
  }
  int made = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder / "files")) ++made;
  if (made != count) {
    std::fprintf(stderr, "%d of %d files exist (inode limit of the file system?)\n", made, count);
    return 1;
  }

  QApplication app(argc, argv);
  corvanel::shell::MainWindow w({(folder / "Corvanel.ini").string(), {}});
  w.show();
  w.RunStartup({});
  app.processEvents();

  Probe probe;
  Clock::time_point last = Clock::now();
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(10);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const auto now = Clock::now();
    std::lock_guard lock(probe.mutex);
    probe.timerGaps.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  });
  tick.start();

  std::atomic<bool> probing{true};
  std::thread poster([&] {
    while (probing) {
      const auto posted = Clock::now();
      QMetaObject::invokeMethod(&w, [&probe, posted] {
        std::lock_guard lock(probe.mutex);
        probe.postDelays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
      }, Qt::QueuedConnection);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });

  auto phase = [&](const char* name, const std::function<void()>& start) {
    app.processEvents();
    probe.Reset();
    last = Clock::now();
    const double seconds = waitForOperation(w, start);
    report(name, probe, seconds, w.workspace().list.RowCount());
  };

  phase("load", [&] {
    w.SetTreeFolder(QString::fromStdString((folder / "files").string()));
    w.ReadTreeFolderCommand();
  });
  w.findChild<QToolButton*>(QStringLiteral("超级按钮替换"))->click();
  w.findChild<QLineEdit*>(QStringLiteral("编辑框替换源"))->setText(QStringLiteral("f"));
  w.findChild<QLineEdit*>(QStringLiteral("编辑框替换标"))->setText(QStringLiteral("g"));
  // Sorting: the order is found on a worker; the rows move on the window thread.
  auto sortPhase = [&](const char* name, int column) {
    app.processEvents();
    probe.Reset();
    last = Clock::now();
    QEventLoop loop;
    QObject::connect(&w, &corvanel::shell::MainWindow::sortFinished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    w.SortByColumn(column);
    loop.exec();
    report(name, probe, static_cast<double>(timer.elapsed()) / 1000.0, w.workspace().list.RowCount());
  };
  sortPhase("sort 0", 0);      // names, ascending
  sortPhase("sort 0 d", 0);    // names, descending
  sortPhase("sort 7", 7);      // modification times
  sortPhase("sort 2", 2);      // sizes
  phase("preview", [&] { w.StartRun(corvanel::RunMode::Preview); });
  phase("rename", [&] { w.StartRun(corvanel::RunMode::Rename); });
  phase("undo", [&] { w.StartUndo(); });

  // The instant preview: the current row moves 20 times a second over a folder of
  // pictures (1600 x 1200 JPEG) and tagged MP3s; each move previews on a worker.
  {
    const std::filesystem::path mixed = folder / "mixed";
    std::filesystem::create_directories(mixed);
    QImage picture(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    corvanel::Id3v2Fields tags;
    tags.title = "Title";
    tags.artist = "Artist";
    tags.lyrics = std::string(2000, 'l');
    for (int i = 0; i < 40; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "p%02d.jpg", i);
      picture.save(QString::fromStdString((mixed / name).string()), "JPG");
      std::snprintf(name, sizeof name, "s%02d.mp3", i);
      std::ofstream(mixed / name) << std::string(200000, '\x55');
      corvanel::WriteId3v2(*corvanel::platform::PathFromNative((mixed / name).string()), tags);
    }
    phase("load mix", [&] {
      w.SetTreeFolder(QString::fromStdString(mixed.string()));
      w.ReadTreeFolderCommand();
    });
    auto* list = w.findChild<QTableView*>(QStringLiteral("列表框"));
    app.processEvents();
    probe.Reset();
    last = Clock::now();
    QElapsedTimer timer;
    timer.start();
    const int rows = w.workspace().list.RowCount();
    for (int step = 0; step < 200; ++step) {
      list->selectionModel()->setCurrentIndex(list->model()->index(step % rows, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      QEventLoop wait;
      QTimer::singleShot(50, &wait, &QEventLoop::quit);
      wait.exec();
    }
    report("arrow 20/s", probe, static_cast<double>(timer.elapsed()) / 1000.0, rows);
  }

  probing = false;
  poster.join();
  tick.stop();
  std::filesystem::remove_all(folder);
  return 0;
}
