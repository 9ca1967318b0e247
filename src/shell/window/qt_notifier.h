// The window's implementation of the notification interface. Workers call it from their
// own threads; each call is forwarded to the window thread, never touching a widget from
// the worker. The status text and the progress position are not forwarded per call: the
// refresh timer picks up the latest status text and reads the current row itself.
#pragma once

#include "engine/notifier.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <mutex>
#include <string>

namespace corvanel::shell {

class BusyIndicators;
class NotificationCenter;

class QtNotifier final : public Notifier {
 public:
  // `context` is the window: forwarded calls are dropped once it is gone.
  QtNotifier(QObject* context, NotificationCenter& center, BusyIndicators& indicators);

  void TrayBalloon(const std::string& title, const std::string& text, BalloonIcon icon) override;
  void ClearTrayBalloon() override;
  int ShowMessageBox(const std::string& text, int style, const std::string& title,
                     bool dropTopMost = true) override;
  void InfoPopup(const std::string& title, const std::string& text, const std::string& link,
                 std::function<void()> callback) override;
  void SetStatusText(const std::string& text) override;
  void ShowProgress(int maximum) override;
  void SetProgressToMaximum() override;
  void HideProgress() override;
  void SetRefreshTimer(bool active) override;
  void SetBusyPicture(BusyPicture picture, bool visible) override;
  void ReleasePause(BusyPicture picture) override;
  void ReportUnconvertibleNames(const std::vector<std::string>& rawNames) override;

  // The latest status text when it changed since the last call.
  bool TakeStatusText(std::string& text);
  // Once set, questions from workers are answered with Cancel (or No) without being asked:
  // the window is closing and cannot show them any more.
  void SetClosing();

 private:
  template <class F>
  void post(F&& f);
  bool onWindowThread() const;

  QPointer<QObject> context_;
  NotificationCenter& center_;
  BusyIndicators& indicators_;
  std::mutex statusMutex_;
  std::string status_;
  bool statusDirty_ = false;
  std::atomic<bool> closing_{false};
};

}  // namespace corvanel::shell
