// RunState and RunMode, shared by runs, loads and undo, and the pause/stop check that
// every long operation makes before each entry.
#pragma once

#include "engine/notifier.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace corvanel {

enum class RunMode { Rename, Preview };

enum class RunState : int { Running = 1, Stopped = 2, Paused = 3, Resumed = 4 };

// Written by the pause and stop buttons on the window thread, read by the worker. A paused
// worker sleeps in WaitWhilePaused until another thread sets a state other than Paused.
class RunControl {
 public:
  RunState State() const { return static_cast<RunState>(state_.load(std::memory_order_acquire)); }
  void SetState(RunState s);
  // Blocks while the state is Paused; returns the state that ended the wait.
  RunState WaitWhilePaused();
  // From now on the state reads Stopped whatever is set, and a paused worker wakes: the
  // owner is going away and the operation must end, a load's "still load what was
  // collected" included.
  void StopForGood();
  int CurrentRow() const { return currentRow_.load(std::memory_order_relaxed); }
  void SetCurrentRow(int row) { currentRow_.store(row, std::memory_order_relaxed); }

  // One long operation at a time: a second start is refused.
  bool TryBeginOperation() { return !busy_.exchange(true, std::memory_order_acq_rel); }
  void EndOperation() { busy_.store(false, std::memory_order_release); }
  bool Busy() const { return busy_.load(std::memory_order_acquire); }

 private:
  std::atomic<int> state_{static_cast<int>(RunState::Stopped)};
  std::atomic<int> currentRow_{0};
  std::atomic<bool> busy_{false};
  bool stoppedForGood_ = false;  // guarded by mutex_
  std::mutex mutex_;
  std::condition_variable resumed_;
};

// False when the operation must stop. While paused, shows the pause balloon and sleeps
// until resumed or stopped, then withdraws it. `word` is GBK ("更名", "预览", "计算", "读入").
bool CheckPauseOrStop(RunControl& control, Notifier& notifier, const std::string& word);

}  // namespace corvanel
