// The one interface through which long operations speak to the user: balloons, popups,
// questions, the status bar's message part and the busy indicators. The window forwards
// each call to its own thread; the command line prints or records them. Texts are GBK.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace corvanel {

enum class BalloonIcon { None = 0, Information = 1, Warning = 2, Error = 3 };

// Message-box styles and answers, with the values of the system's message box.
enum MessageBoxStyle : int {
  kMbOkCancelQuestion = 33,
  kMbYesNoQuestion = 36,
  kMbOkInformation = 64,
};
enum MessageBoxAnswer : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// The two busy pictures: 图片框更名 for runs, 图片框刷新 for loads.
enum class BusyPicture { Rename, Refresh };

class Notifier {
 public:
  virtual ~Notifier() = default;

  virtual void TrayBalloon(const std::string& title, const std::string& text, BalloonIcon icon) = 0;
  virtual void ClearTrayBalloon() = 0;
  // Blocks the calling thread until answered.
  virtual int ShowMessageBox(const std::string& text, int style, const std::string& title,
                             bool dropTopMost = true) = 0;
  // Returns at once. `link` may be empty, `callback` may be empty.
  virtual void InfoPopup(const std::string& title, const std::string& text,
                         const std::string& link, std::function<void()> callback) = 0;

  // The message part (index 3) of the status bar. Called once per processed entry, so an
  // implementation keeps only the latest text and shows it on its own schedule.
  virtual void SetStatusText(const std::string& text) = 0;

  // Progress bar: maximum, position 0, visible. Its position follows the current row
  // through the refresh timer.
  virtual void ShowProgress(int maximum) = 0;
  virtual void SetProgressToMaximum() = 0;
  virtual void HideProgress() = 0;
  // The 100 ms refresh timer on (true) or off.
  virtual void SetRefreshTimer(bool active) = 0;
  virtual void SetBusyPicture(BusyPicture picture, bool visible) = 0;
  // Releases the pause toggle of a busy picture.
  virtual void ReleasePause(BusyPicture picture) = 0;

  // Names met while loading that cannot be converted both ways exactly; raw bytes as the
  // file system gave them. They were not loaded.
  virtual void ReportUnconvertibleNames(const std::vector<std::string>& rawNames) = 0;
};

// A notifier that records every call; questions get a fixed answer. Used by the command
// line and by tests. Thread-safe.
class RecordingNotifier : public Notifier {
 public:
  struct Balloon {
    std::string title, text;
    BalloonIcon icon = BalloonIcon::None;
  };
  struct Popup {
    std::string title, text, link;
    bool hasCallback = false;
  };
  struct Question {
    std::string text, title;
    int style = 0;
  };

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

  void SetAnswer(int answer);
  // Snapshots of what was recorded.
  std::vector<Balloon> Balloons() const;
  std::vector<Popup> Popups() const;
  std::vector<Question> Questions() const;
  std::vector<std::string> UnconvertibleNames() const;
  std::string StatusText() const;
  int ClearCount() const;
  bool ProgressVisible() const;
  bool BusyVisible(BusyPicture picture) const;
  // Called for every balloon as it arrives (from the calling thread).
  void OnBalloon(std::function<void(const Balloon&)> hook);

 private:
  mutable std::mutex mutex_;
  std::vector<Balloon> balloons_;
  std::vector<Popup> popups_;
  std::vector<Question> questions_;
  std::vector<std::string> unconvertible_;
  std::string status_;
  std::function<void(const Balloon&)> hook_;
  int answer_ = kIdOk;
  int clears_ = 0;
  bool progressVisible_ = false;
  bool busy_[2] = {false, false};
};

}  // namespace corvanel
