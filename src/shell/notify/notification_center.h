// The four notification channels of the window: the tray icon with its balloons (shown
// inside the window where the desktop has no tray), the message box, and the InfoPopup
// that slides or fades in at the bottom right of the screen. Texts are GBK, as inside the
// engine; they are converted for display here. Every method runs on the window thread.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QIcon;
class QWidget;

namespace corvanel::shell {

class NotificationCenter : public QObject {
  Q_OBJECT

 public:
  // `mainWindow` owns the popup and the in-window balloon.
  explicit NotificationCenter(QWidget* mainWindow);
  ~NotificationCenter() override;

  // Tray icon: installed by start-up, removed on exit (a second removal does nothing).
  void InstallTrayIcon(const QIcon& icon);
  void RemoveTrayIcon();
  bool TrayIconInstalled() const;

  // icon: 0 none, 1 information, 2 warning, 3 error. Title cut to 63 bytes, text to 255.
  void TrayBalloon(const std::string& title, const std::string& text, int icon);
  void ClearTrayBalloon();

  // style: 33 OK/Cancel + question, 36 Yes/No + question, 64 OK + information.
  // Returns 1 OK, 2 Cancel, 6 Yes, 7 No.
  int ShowMessageBox(const std::string& text, int style, const std::string& title,
                     bool dropTopMost = true);

  // Returns at once; the popup animates on its own.
  void InfoPopup(const std::string& title, const std::string& text, const std::string& link,
                 std::function<void()> callback);

  // Recorded for tests: every balloon shown, in order (GBK texts as cut for display).
  struct BalloonRecord {
    std::string title;
    std::string text;
    int icon = 0;
  };
  std::vector<BalloonRecord> Balloons() const;
  struct PopupRecord {
    std::string title;
    std::string text;
    std::string link;
    int animation = 0;  // 1..7
    int width = 0, height = 0;
    int autoHideMs = 0;
  };
  std::vector<PopupRecord> Popups() const;

  // For tests: a message-box answer given without showing the box (0: show it).
  void SetAutomaticAnswer(int answer);

 Q_SIGNALS:
  void balloonShown(const QString& title, const QString& text, int icon);

 private:
  struct Private;
  Private* d_;
};

// The popup's text size: lines split at "\r\n", 6 pixels per byte + 12, lines wider than
// `widthLimit` wrap; height 12 per line.
struct PopupTextSize {
  int width = 0;
  int height = 0;
};
PopupTextSize MeasurePopupText(const std::string& gbkText, int widthLimit);

}  // namespace corvanel::shell
