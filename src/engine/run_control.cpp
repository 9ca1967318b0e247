#include "engine/run_control.h"

#include "platform/text_codec.h"

#include <chrono>
#include <thread>

namespace corvanel {

bool CheckPauseOrStop(RunControl& control, Notifier& notifier, const std::string& word) {
  if (control.State() != RunState::Paused) return control.State() != RunState::Stopped;
  static const std::string kTitle = platform::Gbk("已暂停");
  static const std::string kBefore = platform::Gbk("您已暂停了");
  static const std::string kAfter = platform::Gbk("操作。\r\n您现在可以做的就是继续或者停止。");
  notifier.TrayBalloon(kTitle, kBefore + word + kAfter, BalloonIcon::Information);
  while (control.State() == RunState::Paused)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  notifier.ClearTrayBalloon();
  return control.State() != RunState::Stopped;
}

}  // namespace corvanel
