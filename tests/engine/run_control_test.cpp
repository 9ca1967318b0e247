// Pause and stop as a worker meets them: a paused worker sleeps until another thread
// resumes or stops it, and a stop for good outlasts every later state.
#include "engine/run_control.h"

#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace corvanel;

TEST(RunControl, APausedWorkerWaitsUntilResumedOrStopped) {
  struct Case {
    const char* name;
    RunState next;
    bool goesOn;
  };
  const Case cases[] = {{"resumed", RunState::Resumed, true}, {"stopped", RunState::Stopped, false}};
  for (const Case& c : cases) {
    RunControl control;
    RecordingNotifier notifier;
    std::promise<void> balloonShown;
    notifier.OnBalloon([&](const RecordingNotifier::Balloon&) { balloonShown.set_value(); });
    control.SetState(RunState::Paused);
    std::promise<bool> result;
    auto returned = result.get_future();
    std::thread worker([&] { result.set_value(CheckPauseOrStop(control, notifier, platform::Gbk("撤销"))); });
    balloonShown.get_future().wait();
    // Still paused: the worker cannot have returned.
    EXPECT_EQ(returned.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << c.name;
    control.SetState(c.next);
    EXPECT_EQ(returned.get(), c.goesOn) << c.name;
    worker.join();
    ASSERT_EQ(notifier.Balloons().size(), 1u) << c.name;
    EXPECT_EQ(notifier.Balloons()[0].title, platform::Gbk("已暂停")) << c.name;
    EXPECT_EQ(notifier.Balloons()[0].text, platform::Gbk("您已暂停了撤销操作。\r\n您现在可以做的就是继续或者停止。"))
        << c.name;
    EXPECT_EQ(notifier.ClearCount(), 1) << c.name;
  }
}

TEST(RunControl, AStopForGoodWakesAPausedWorkerAndOutlastsLaterStates) {
  RunControl control;
  RecordingNotifier notifier;
  std::promise<void> balloonShown;
  notifier.OnBalloon([&](const RecordingNotifier::Balloon&) { balloonShown.set_value(); });
  control.SetState(RunState::Paused);
  std::promise<bool> result;
  auto returned = result.get_future();
  std::thread worker([&] { result.set_value(CheckPauseOrStop(control, notifier, platform::Gbk("读入"))); });
  balloonShown.get_future().wait();
  control.StopForGood();
  EXPECT_FALSE(returned.get());
  worker.join();
  // A load that sets Running again after a stop reads Stopped from now on.
  control.SetState(RunState::Running);
  EXPECT_EQ(control.State(), RunState::Stopped);
  control.SetState(RunState::Paused);
  EXPECT_FALSE(CheckPauseOrStop(control, notifier, platform::Gbk("读入")));
  EXPECT_EQ(notifier.Balloons().size(), 1u);
}
