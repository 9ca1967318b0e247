// The window's one worker thread. Every long operation (runs, loads, undo, file
// operations, finds, bulk ticks) and every sort runs on it, one after the other; a long
// operation is refused while another one is under way. Work given to the runner never
// sees a widget: it reaches the window through the notifier or by posting to it.
#pragma once

#include "engine/run_control.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace corvanel::shell {

class OperationRunner final : public QObject {
  Q_OBJECT

 public:
  // `control` carries the busy flag and the pause and stop states of the operations.
  explicit OperationRunner(RunControl& control, QObject* parent = nullptr);
  // Drops what is still queued and waits for the task on the worker; a long operation
  // must have been stopped (StopAndWait) before.
  ~OperationRunner() override;

  // Queues `work` as the long operation; false, and nothing queued, while another long
  // operation has not ended.
  bool Start(std::function<void()> work);
  // Queues a task that is no long operation (a sort's order): never refused.
  void Post(std::function<void()> task);
  // The pause and stop buttons: a paused operation sleeps before its next entry until it is
  // resumed or stopped.
  void SetPaused(bool paused);
  void Stop();
  // Stops the long operation for good and waits until it has ended, serving the window
  // thread's events meanwhile (the worker's questions and calls to the window).
  void StopAndWait();

 Q_SIGNALS:
  // On the window thread, once a long operation has ended.
  void finished();

 private:
  void enqueue(std::function<void()> task);
  void serve();

  RunControl& control_;
  bool operationPending_ = false;  // window thread: started, finished() not yet emitted
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace corvanel::shell
