/*
 * Records every notifier call in memory under one mutex, so that the command line and tests can
 * read back what an operation showed. Each call either appends to its list or overwrites its
 * latest value. The snapshot getters return copies taken under the lock. Calls that only matter on
 * a screen, such as the refresh timer or the progress maximum, do nothing here.
 */
#include "engine/notifier.h"

namespace corvanel {

void RecordingNotifier::TrayBalloon(const std::string& title, const std::string& text,
                                    BalloonIcon icon) {
  // The hook is copied under the lock and called after the lock is released. A hook may therefore
  // call back into this notifier, for example Balloons(), without deadlocking on the non-recursive
  // mutex.
  std::function<void(const Balloon&)> hook;
  Balloon balloon{title, text, icon};
  {
    std::lock_guard lock(mutex_);
    balloons_.push_back(balloon);
    hook = hook_;
  }
  if (hook) hook(balloon);
}

void RecordingNotifier::ClearTrayBalloon() {
  std::lock_guard lock(mutex_);
  ++clears_;
}

// Never blocks: records the question and returns the answer set by SetAnswer, which is kIdOk until
// then. dropTopMost is ignored.
int RecordingNotifier::ShowMessageBox(const std::string& text, int style, const std::string& title,
                                      bool) {
  std::lock_guard lock(mutex_);
  questions_.push_back({text, title, style});
  return answer_;
}

void RecordingNotifier::InfoPopup(const std::string& title, const std::string& text,
                                  const std::string& link, std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  // Only whether a callback exists is kept; the callback is never called.
  popups_.push_back({title, text, link, static_cast<bool>(callback)});
}

void RecordingNotifier::SetStatusText(const std::string& text) {
  std::lock_guard lock(mutex_);
  status_ = text;
}

// The maximum is not kept; only visibility is tracked.
void RecordingNotifier::ShowProgress(int) {
  std::lock_guard lock(mutex_);
  progressVisible_ = true;
}
void RecordingNotifier::SetProgressToMaximum() {}
void RecordingNotifier::HideProgress() {
  std::lock_guard lock(mutex_);
  progressVisible_ = false;
}
void RecordingNotifier::SetRefreshTimer(bool) {}
void RecordingNotifier::SetBusyPicture(BusyPicture picture, bool visible) {
  std::lock_guard lock(mutex_);
  // Slot 0 holds Rename and slot 1 holds Refresh, the same mapping BusyVisible reads.
  busy_[picture == BusyPicture::Rename ? 0 : 1] = visible;
}
void RecordingNotifier::ReleasePause(BusyPicture) {}

void RecordingNotifier::ReportUnconvertibleNames(const std::vector<std::string>& rawNames) {
  std::lock_guard lock(mutex_);
  // Names from successive reports accumulate in order.
  unconvertible_.insert(unconvertible_.end(), rawNames.begin(), rawNames.end());
}

void RecordingNotifier::SetAnswer(int answer) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
}
std::vector<RecordingNotifier::Balloon> RecordingNotifier::Balloons() const {
  std::lock_guard lock(mutex_);
  return balloons_;
}
std::vector<RecordingNotifier::Popup> RecordingNotifier::Popups() const {
  std::lock_guard lock(mutex_);
  return popups_;
}
std::vector<RecordingNotifier::Question> RecordingNotifier::Questions() const {
  std::lock_guard lock(mutex_);
  return questions_;
}
std::vector<std::string> RecordingNotifier::UnconvertibleNames() const {
  std::lock_guard lock(mutex_);
  return unconvertible_;
}
std::string RecordingNotifier::StatusText() const {
  std::lock_guard lock(mutex_);
  return status_;
}
int RecordingNotifier::ClearCount() const {
  std::lock_guard lock(mutex_);
  return clears_;
}
bool RecordingNotifier::ProgressVisible() const {
  std::lock_guard lock(mutex_);
  return progressVisible_;
}
bool RecordingNotifier::BusyVisible(BusyPicture picture) const {
  std::lock_guard lock(mutex_);
  return busy_[picture == BusyPicture::Rename ? 0 : 1];
}
void RecordingNotifier::OnBalloon(std::function<void(const Balloon&)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

}  // namespace corvanel
