/*
 * Runs queued tasks one at a time on a single std::thread started in the constructor. Start and
 * Post both append to a mutex-guarded deque and wake that thread; Start also claims the RunControl
 * busy flag, and after the work it releases the flag and queues finished() back to the runner's
 * own thread, where operationPending_ is cleared. StopAndWait reads operationPending_ to decide
 * whether it must spin a local event loop until that finished() arrives.
 */
#include "shell/window/operation_runner.h"

#include <QEventLoop>
#include <QMetaObject>

namespace corvanel::shell {

OperationRunner::OperationRunner(RunControl& control, QObject* parent)
    : QObject(parent), control_(control), thread_([this] { serve(); }) {}

OperationRunner::~OperationRunner() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    tasks_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

bool OperationRunner::Start(std::function<void()> work) {
  // Refused before anything is queued, so operationPending_ and the queue are left as they were.
  if (!control_.TryBeginOperation()) return false;
  operationPending_ = true;
  enqueue([this, work = std::move(work)] {
    work();
    // The busy flag is released before finished() is queued, so a slot on finished() that calls
    // Start again is not refused.
    control_.EndOperation();
    QMetaObject::invokeMethod(this, [this] {
      operationPending_ = false;
      Q_EMIT finished();
    }, Qt::QueuedConnection);
  });
  return true;
}

void OperationRunner::Post(std::function<void()> task) { enqueue(std::move(task)); }

void OperationRunner::SetPaused(bool paused) {
  control_.SetState(paused ? RunState::Paused : RunState::Resumed);
}

void OperationRunner::Stop() { control_.SetState(RunState::Stopped); }

void OperationRunner::StopAndWait() {
  control_.StopForGood();
  if (!operationPending_) return;
  // finished() comes through this thread's event queue, so it cannot slip in between the
  // check above and the loop below.
  QEventLoop loop;
  connect(this, &OperationRunner::finished, &loop, &QEventLoop::quit);
  loop.exec();
}

void OperationRunner::enqueue(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void OperationRunner::serve() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      // The predicate guards against spurious wakeups, and quit_ is checked before the queue, so a
      // quit wins over tasks still waiting.
      wake_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
      if (quit_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs outside the lock, so Post, Start or the destructor can take the mutex while a long task
    // is running.
    task();
  }
}

}  // namespace corvanel::shell
