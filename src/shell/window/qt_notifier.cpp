/*
 * Forwards the engine's notifications to NotificationCenter and BusyIndicators on the window's
 * thread. One-way calls go through post(): it calls them directly on the window thread and
 * otherwise queues a copy of the call on the window. ShowMessageBox instead blocks the worker
 * until the window has answered. The status text is not forwarded at all but kept under a mutex
 * until TakeStatusText collects it. Once SetClosing has been called, new and still pending
 * questions are answered with the refusal.
 */
#include "shell/window/qt_notifier.h"

#include "platform/text_codec.h"
#include "shell/notify/notification_center.h"
#include "shell/window/busy_indicators.h"

#include <QMetaObject>
#include <QThread>

namespace corvanel::shell {

QtNotifier::QtNotifier(QObject* context, NotificationCenter& center, BusyIndicators& indicators)
    : context_(context), center_(center), indicators_(indicators) {}

bool QtNotifier::onWindowThread() const {
  // False as well once the window has been deleted, because the QPointer then reads null.
  return context_ && QThread::currentThread() == context_->thread();
}

template <class F>
void QtNotifier::post(F&& f) {
  QObject* context = context_.data();
  if (!context) return;
  // A call made on the window thread runs at once, so it stays in order with the caller's own code
  // instead of landing behind queued events.
  if (onWindowThread()) {
    f();
    return;
  }
  QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::QueuedConnection);
}

void QtNotifier::TrayBalloon(const std::string& title, const std::string& text, BalloonIcon icon) {
  post([this, title, text, icon] { center_.TrayBalloon(title, text, static_cast<int>(icon)); });
}

void QtNotifier::ClearTrayBalloon() {
  post([this] { center_.ClearTrayBalloon(); });
}

int QtNotifier::ShowMessageBox(const std::string& text, int style, const std::string& title,
                               bool dropTopMost) {
  // The refusal is No for a yes/no question and Cancel for every other style; it is also the
  // answer when the window is gone or closing.
  const int refusal = style == kMbYesNoQuestion ? kIdNo : kIdCancel;
  if (onWindowThread()) return center_.ShowMessageBox(text, style, title, dropTopMost);
  QObject* context = context_.data();
  if (!context || closing_.load()) return refusal;
  int answer = refusal;
  // BlockingQueuedConnection makes the worker wait until the lambda has returned on the window
  // thread, so the captured references to text and title stay valid. closing_ is checked again
  // inside because SetClosing can run between queuing and execution.
  QMetaObject::invokeMethod(
      context,
      [this, &text, style, &title, dropTopMost, refusal] {
        return closing_.load() ? refusal : center_.ShowMessageBox(text, style, title, dropTopMost);
      },
      Qt::BlockingQueuedConnection, &answer);
  return answer;
}

void QtNotifier::InfoPopup(const std::string& title, const std::string& text, const std::string& link,
                           std::function<void()> callback) {
  post([this, title, text, link, callback = std::move(callback)]() mutable {
    center_.InfoPopup(title, text, link, std::move(callback));
  });
}

void QtNotifier::SetStatusText(const std::string& text) {
  // Each call overwrites the last, so between two TakeStatusText calls only the newest text is
  // kept.
  std::lock_guard lock(statusMutex_);
  status_ = text;
  statusDirty_ = true;
}

bool QtNotifier::TakeStatusText(std::string& text) {
  std::lock_guard lock(statusMutex_);
  // Leaves text untouched and returns false when nothing changed since the last take.
  if (!statusDirty_) return false;
  text = status_;
  statusDirty_ = false;
  return true;
}

void QtNotifier::SetClosing() { closing_.store(true); }

void QtNotifier::ShowProgress(int maximum) {
  post([this, maximum] { indicators_.ShowProgress(maximum); });
}
void QtNotifier::SetProgressToMaximum() {
  post([this] { indicators_.SetProgressToMaximum(); });
}
void QtNotifier::HideProgress() {
  post([this] { indicators_.HideProgress(); });
}
void QtNotifier::SetRefreshTimer(bool active) {
  post([this, active] { indicators_.SetRefreshTimer(active); });
}
void QtNotifier::SetBusyPicture(BusyPicture picture, bool visible) {
  post([this, picture, visible] { indicators_.SetBusyPicture(picture, visible); });
}
void QtNotifier::ReleasePause(BusyPicture picture) {
  post([this, picture] { indicators_.ReleasePause(picture); });
}

void QtNotifier::ReportUnconvertibleNames(const std::vector<std::string>& rawNames) {
  if (rawNames.empty()) return;
  // Raw names are the file system's bytes; the bytes that are no text are shown as \xNN,
  // as the command line shows them.
  std::string text = platform::Gbk("以下文件名无法在 GBK 与系统编码之间无损转换，未载入（共 ") +
                     std::to_string(rawNames.size()) + platform::Gbk(" 个）：");
  // The header counts every name, but the list stops once the text passes 255 bytes, so it may
  // show fewer. A name that does not convert to GBK is shown as "?".
  for (const auto& raw : rawNames) {
    text += "\r\n";
    text += platform::Utf8ToGbk(platform::EscapedNativeText(raw)).value_or(std::string("?"));
    if (text.size() > 255) break;
  }
  TrayBalloon(platform::Gbk("文件名无法转换"), text, BalloonIcon::Warning);
}

}  // namespace corvanel::shell
