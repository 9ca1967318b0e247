// The window's busy indicators that long operations drive through the notifier: the
// progress bar in the status bar, the busy pictures over the list with their pause and stop
// buttons, and the 100 ms refresh timer. Window thread only.
#pragma once

#include "engine/notifier.h"

#include <functional>

class QProgressBar;
class QTimer;

namespace corvanel::shell {

class BusyPictureBox;

class BusyIndicators final {
 public:
  struct Parts {
    QProgressBar* progress = nullptr;
    BusyPictureBox* rename = nullptr;   // 图片框更名
    BusyPictureBox* refresh = nullptr;  // 图片框刷新
    QTimer* refreshTimer = nullptr;
    std::function<void()> layout;       // lays the window out again
    std::function<void()> refreshTick;  // the refresh timer's tick, run once more when it stops
  };
  void Attach(Parts parts);

  void ShowProgress(int maximum);
  void SetProgressToMaximum();
  void HideProgress();
  void SetRefreshTimer(bool active);
  void SetBusyPicture(BusyPicture picture, bool visible);
  void ReleasePause(BusyPicture picture);
  // Shown for the whole operation that showed it, paused or resumed included.
  bool ProgressShown() const { return progressShown_; }

 private:
  BusyPictureBox* box(BusyPicture picture) const;

  Parts parts_;
  bool progressShown_ = false;
};

}  // namespace corvanel::shell
