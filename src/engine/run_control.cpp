/*
 * Implements RunControl's state changes and the per-entry pause check. Every write of state_ here
 * happens under mutex_, so a worker waiting on resumed_ sees each change.
 */
#include "engine/run_control.h"

#include "platform/text_codec.h"

namespace corvanel {

void RunControl::SetState(RunState s) {
  {
    // Under the lock, so a worker between its check and its wait cannot miss the change.
    std::lock_guard lock(mutex_);
    // After StopForGood no later state, Paused or Running included, can bring the run back.
    if (stoppedForGood_) s = RunState::Stopped;
    state_.store(static_cast<int>(s), std::memory_order_release);
  }
  resumed_.notify_all();
}

RunState RunControl::WaitWhilePaused() {
  std::unique_lock lock(mutex_);
  // The predicate is checked again after every wake, so a spurious wakeup keeps the worker asleep.
  resumed_.wait(lock, [this] { return State() != RunState::Paused; });
  return State();
}

void RunControl::StopForGood() {
  {
    std::lock_guard lock(mutex_);
    stoppedForGood_ = true;
    state_.store(static_cast<int>(RunState::Stopped), std::memory_order_release);
  }
  resumed_.notify_all();
}

bool CheckPauseOrStop(RunControl& control, Notifier& notifier, const std::string& word) {
  // Running and Resumed both go on, and no balloon is shown unless the state is Paused.
  if (control.State() != RunState::Paused) return control.State() != RunState::Stopped;
  static const std::string kTitle = platform::Gbk("已暂停");
  static const std::string kBefore = platform::Gbk("您已暂停了");
  static const std::string kAfter = platform::Gbk("操作。\r\n您现在可以做的就是继续或者停止。");
  notifier.TrayBalloon(kTitle, kBefore + word + kAfter, BalloonIcon::Information);
  control.WaitWhilePaused();
  notifier.ClearTrayBalloon();
  return control.State() != RunState::Stopped;
}

}  // namespace corvanel
