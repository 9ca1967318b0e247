// The four notification channels of the window: the tray icon with its balloons (shown
// inside the window where the desktop has no tray), the message box, and the InfoPopup
// that slides or fades in at the bottom right of the screen. Texts are GBK, as inside the
// engine; they are converted for display here. Every method runs on the window thread.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QIcon;
class QMenu;
class QWidget;

namespace corvanel::shell {

// Where the InfoPopup stands: sliding or fading in, shown (waiting to hide), on its way
// out, or hidden.
enum class PopupPhase { Hidden, Showing, Shown, Hiding };

// The release page that the update notice links to, unless SetReleasePage names another.
inline constexpr char kDefaultReleasePage[] = "https://corvanel.example/releases";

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

  // The program is ending: the popup and the balloon go away at once (no animation), every
  // message box still open is closed with the answer that Escape gives (Cancel, No), and
  // later questions get that answer without a box.
  void Shutdown();
  bool ShuttingDown() const;
  // Whether a message box is being asked (its event loop is on the stack).
  bool MessageBoxOpen() const;

  // For tests: a message-box answer given without showing the box (0: show it).
  void SetAutomaticAnswer(int answer);

  // The menu that a right click on the tray icon pops up (not owned; may be null).
  void SetTrayMenu(QMenu* menu);
  // The tray icon's clicks. Left: flip the main window between hidden and shown; shown
  // means restored if minimised and brought to the front, its always-on-top state left as
  // the user set it. Middle: centre the main window on its screen.
  void ToggleMainWindow();
  void CenterMainWindow();

  // The address that the update notice links to.
  void SetReleasePage(const std::string& url);

  // The popup window (null before the first popup) and where its animation stands. Its
  // labels carry the object names 标签标题, 标签关闭, 标签垫底 and 标签文本. The balloon
  // shown inside the main window is its child named "trayBalloonFrame".
  QWidget* PopupWindow() const;
  PopupPhase CurrentPopupPhase() const;

  // Recorded for tests: every message box asked, with its answer and whether the main
  // window was always-on-top while the box was up.
  struct MessageBoxRecord {
    std::string text;
    std::string title;
    int style = 0;
    int answer = 0;
    bool mainWindowOnTopDuringBox = false;
  };
  std::vector<MessageBoxRecord> MessageBoxes() const;
  // For tests: the number drawn from 1..50 for each popup (20 brings the update notice),
  // and what opens a clicked popup's link (OpenInExplorer by default).
  void SetUpdateNoticeDraw(std::function<int()> draw);
  void SetLinkOpener(std::function<void(const std::string&)> opener);
  // For tests: what opens an address, reporting whether anything took it.
  void SetAddressOpener(std::function<bool(const std::string&)> opener);
  // Opens a web address or a path (GBK) for the user, as a clicked link does; when nothing
  // can open it (no browser, no file manager) a warning balloon names it. Returns whether
  // it opened.
  bool OpenAddress(const std::string& gbkTarget);
  // The short click sound shared by the panel buttons, the toolbar and clicked popup links.
  void PlayClickSound();
  // How often the popup sound and the click sound were started.
  int PopupSoundsPlayed() const;
  int ClickSoundsPlayed() const;

 Q_SIGNALS:
  void balloonShown(const QString& title, const QString& text, int icon);

 private:
  struct Private;
  std::unique_ptr<Private> d_;
};

// The popup's text size: lines split at "\r\n", 6 pixels per byte + 12, lines wider than
// `widthLimit` wrap; height 12 per line.
struct PopupTextSize {
  int width = 0;
  int height = 0;
};
PopupTextSize MeasurePopupText(const std::string& gbkText, int widthLimit);

// The tray icon's tooltip: three lines.
QString TrayToolTip();

// Opens a web address or a path (GBK) with the desktop's handler; never through a shell.
// False when the target is empty, does not convert, or no handler took it.
bool OpenInExplorer(const std::string& gbkTarget);

}  // namespace corvanel::shell
