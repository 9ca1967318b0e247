/*
 * Implements the window's notification channels: a tray icon whose clicks toggle or centre the
 * main window, balloons sent to the system tray or to an in-window balloon, modal message boxes
 * with style-coded buttons and numeric answers, and the InfoPopup driven by a PopupAnimator.
 * Private holds all state, and the popup window, its animator and their connections are created on
 * the first InfoPopup. Each InfoPopup raises a generation counter so that a click's delayed close
 * only applies to the popup it was made in, and a completed hide may queue an update notice drawn
 * at random. Shutdown sets a flag that answers later message boxes without showing them and closes
 * open ones.
 */
#include "shell/notify/notification_center.h"

#include "platform/text_codec.h"
#include "shell/notify/in_window_balloon.h"
#include "shell/notify/info_popup.h"
#include "shell/notify/notify_sounds.h"
#include "shell/notify/notify_text.h"
#include "shell/text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <random>

namespace corvanel::shell {
namespace {

// Interval between animation steps for every popup.
constexpr int kPopupStepMs = 10;
// Auto-hide time per byte of title plus text: a 10-byte title and a 30-byte text stay shown 40 *
// 125 = 5000 ms.
constexpr int kAutoHideMsPerByte = 125;
// Time between a text click and the start of the hide animation.
constexpr int kClickCloseDelayMs = 100;
// The number drawn from 1..50 that queues the update notice after the popup hides.
constexpr int kUpdateNoticeNumber = 20;
// Byte limits for the balloon's title and text, applied through CutGbk.
constexpr std::size_t kBalloonTitleBytes = 63;
constexpr std::size_t kBalloonTextBytes = 255;

QWidget* topLevel(QWidget* widget) { return widget ? widget->window() : nullptr; }

bool onTop(const QWidget* window) {
  return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Changing a window flag takes a shown window off the screen; it is shown again at once.
void setOnTop(QWidget* window, bool on) {
  // Returning when the flag already has the wanted value avoids taking a shown window off the
  // screen for nothing.
  if (!window || onTop(window) == on) return;
  const bool visible = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (visible) window->show();
}

QMessageBox::StandardButtons boxButtons(int style) {
  // The low nibble selects the buttons: style 36 is 0x24, so 4 gives Yes/No, while its 0x20 gives
  // the question icon.
  switch (style & 0x0F) {
    case 1: return QMessageBox::Ok | QMessageBox::Cancel;
    case 2: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case 3: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case 4: return QMessageBox::Yes | QMessageBox::No;
    case 5: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
  }
}

QMessageBox::Icon boxIcon(int style) {
  // Bits 4..7 select the icon: style 64 is 0x40, Information; style 33 is 0x21, Question.
  switch (style & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Maps an exec() result to the numeric answers 1..7; 0, which Shutdown's done(0) and the shutdown
// path pass, matches no button and falls to the default.
int boxAnswer(int button, int style) {
  switch (button) {
    case QMessageBox::Ok: return 1;
    case QMessageBox::Cancel: return 2;
    case QMessageBox::Abort: return 3;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Ignore: return 5;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    default:
      // Closed without a button: the answer the box gives to Escape.
      switch (style & 0x0F) {
        // The Escape answer by button set: OK alone answers 1, Abort/Retry/Ignore answers 3
        // (Abort), Yes/No answers 7, every other set answers 2 (Cancel).
        case 0: return 1;
        case 2: return 3;
        case 4: return 7;
        default: return 2;
      }
  }
}

// Codes outside 1..3 show no icon.
QSystemTrayIcon::MessageIcon trayIcon(int icon) {
  switch (icon) {
    case 1: return QSystemTrayIcon::Information;
    case 2: return QSystemTrayIcon::Warning;
    case 3: return QSystemTrayIcon::Critical;
    default: return QSystemTrayIcon::NoIcon;
  }
}

}  // namespace

struct NotificationCenter::Private {
  // A QPointer, so a destroyed main window reads as null in every method below.
  QPointer<QWidget> main;

  // Set on any accepted install even where no system tray exists; tray is only created when one
  // does.
  bool trayInstalled = false;
  std::unique_ptr<QSystemTrayIcon> tray;
  QPointer<QMenu> trayMenu;
  QPointer<InWindowBalloon> balloon;
  std::vector<BalloonRecord> balloons;

  int automaticAnswer = 0;
  std::vector<MessageBoxRecord> boxes;
  // Boxes whose exec() is on the stack, so Shutdown can end them; each is removed once its exec()
  // returns.
  std::vector<QPointer<QMessageBox>> openBoxes;
  bool shuttingDown = false;

  QPointer<InfoPopupWindow> popup;
  std::unique_ptr<PopupAnimator> animator;
  std::vector<PopupRecord> popups;
  // The animation type of the latest popup, cycling 1..7; 0 before the first popup.
  int lastAnimation = 0;
  std::string link;
  std::function<void()> callback;
  // Raised for each request; a click's delayed close belongs to the request it was made in.
  int generation = 0;
  // Set when a popup's draw hits 20; the hidden handler consumes it.
  bool updateNoticePending = false;
  QTimer closeAfterClick;
  std::string releasePage = kDefaultReleasePage;
  // When set, replaces the random draw.
  std::function<int()> draw;
  // Seeded from the wall clock, so draws differ between runs.
  std::mt19937 random{static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count())};
  // When empty, OpenAddress falls back to OpenInExplorer.
  std::function<bool(const std::string&)> linkOpener;

  NotifySounds sounds;
};

NotificationCenter::NotificationCenter(QWidget* mainWindow)
    : QObject(mainWindow), d_(std::make_unique<Private>()) {
  d_->main = mainWindow;
  d_->closeAfterClick.setSingleShot(true);
  // Fires once per click; hides with the latest animation type (at least 1) only if the popup is
  // still visible.
  connect(&d_->closeAfterClick, &QTimer::timeout, this, [this] {
    if (d_->popup && d_->popup->isVisible()) {
      AnimateRequest hide;
      hide.show = false;
      hide.type = std::max(d_->lastAnimation, 1);
      d_->animator->Animate(hide);
    }
  });
}

NotificationCenter::~NotificationCenter() {
  // The animator is destroyed before the popup is deleted; deleting a QPointer that the main
  // window already destroyed deletes null, which does nothing.
  RemoveTrayIcon();
  d_->closeAfterClick.stop();
  d_->animator.reset();
  delete d_->popup.data();
  delete d_->balloon.data();
}

// ---- tray icon and balloons ----

QString TrayToolTip() {
  return QStringLiteral("程序名称：Corvanel\n程序开发：Corvanel 开发组\n操作提示：左击隐藏/显示,右击弹出菜单");
}

void NotificationCenter::InstallTrayIcon(const QIcon& icon) {
  // A second install or a null icon is ignored.
  if (d_->trayInstalled || icon.isNull()) return;
  d_->trayInstalled = true;
  // Without a system tray the installed flag stays set but no icon exists, so balloons go to the
  // in-window balloon.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  d_->tray = std::make_unique<QSystemTrayIcon>(icon);
  d_->tray->setToolTip(TrayToolTip());
  // A menu set before installation is attached here.
  if (d_->trayMenu) d_->tray->setContextMenu(d_->trayMenu);
  connect(d_->tray.get(), &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            // Left click toggles and middle click centres; other reasons, such as the context
            // menu, are left to the menu.
            if (reason == QSystemTrayIcon::Trigger) ToggleMainWindow();
            if (reason == QSystemTrayIcon::MiddleClick) CenterMainWindow();
          });
  d_->tray->show();
}

void NotificationCenter::RemoveTrayIcon() {
  // A second removal returns here.
  if (!d_->trayInstalled) return;
  d_->trayInstalled = false;
  if (d_->tray) {
    d_->tray->hide();
    d_->tray.reset();
  }
}

bool NotificationCenter::TrayIconInstalled() const { return d_->trayInstalled; }

void NotificationCenter::SetTrayMenu(QMenu* menu) {
  d_->trayMenu = menu;
  if (d_->tray) d_->tray->setContextMenu(menu);
}

void NotificationCenter::ToggleMainWindow() {
  QWidget* window = topLevel(d_->main);
  if (!window) return;
  // Only a visible, unminimised window is hidden; a minimised one is restored and raised instead.
  if (window->isVisible() && !window->isMinimized()) {
    window->hide();
    return;
  }
  // Clears only the minimised bit, so a maximised window comes back maximised.
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

void NotificationCenter::CenterMainWindow() {
  QWidget* window = topLevel(d_->main);
  if (!window) return;
  // Falls back to the primary screen when the window has none.
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame geometry includes the decorations, so the whole window is centred, not just its
  // client area.
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

void NotificationCenter::TrayBalloon(const std::string& title, const std::string& text, int icon) {
  BalloonRecord record{CutGbk(title, kBalloonTitleBytes), CutGbk(text, kBalloonTextBytes),
                       icon >= 0 && icon <= 3 ? icon : 0};
  d_->balloons.push_back(record);
  const QString shownTitle = DisplayLines(FromGbk(record.title));
  const QString shownText = DisplayLines(FromGbk(record.text));

  // The system balloon is used only when the icon is visible and the platform supports messages;
  // otherwise the in-window balloon is created once as a child of the main window, and with
  // neither the balloon is only recorded and signalled.
  if (d_->tray && d_->tray->isVisible() && QSystemTrayIcon::supportsMessages()) {
    d_->tray->showMessage(shownTitle, shownText, trayIcon(record.icon));
  } else if (d_->main) {
    if (!d_->balloon) d_->balloon = new InWindowBalloon(d_->main);
    d_->balloon->ShowBalloon(shownTitle, shownText, record.icon);
  }
  // Emitted in every case, even when nothing could be displayed.
  Q_EMIT balloonShown(shownTitle, shownText, record.icon);
}

void NotificationCenter::ClearTrayBalloon() {
  // A system balloon goes away on its own time-out; there is no call to withdraw it.
  if (d_->balloon) d_->balloon->Clear();
}

std::vector<NotificationCenter::BalloonRecord> NotificationCenter::Balloons() const {
  return d_->balloons;
}

// ---- message box ----

int NotificationCenter::ShowMessageBox(const std::string& text, int style, const std::string& title,
                                       bool dropTopMost) {
  QWidget* window = topLevel(d_->main);
  // Taken before dropping the flag, so the original state is restored afterwards.
  const bool wasOnTop = onTop(window);
  if (dropTopMost) setOnTop(window, false);

  // Read after dropping the flag, so the record tells the state while the box is up.
  MessageBoxRecord record{text, title, style, 0, onTop(window)};
  // Shutdown takes precedence over the automatic answer, which takes precedence over a real box.
  if (d_->shuttingDown) {
    record.answer = boxAnswer(0, style);
  } else if (d_->automaticAnswer != 0) {
    record.answer = d_->automaticAnswer;
  } else {
    // An empty title is shown as an empty title bar, not as the application's name.
    QMessageBox box(boxIcon(style), QString(), DisplayLines(FromGbk(text)), boxButtons(style), window);
    const QString shownTitle = DisplayLines(FromGbk(title));
    box.setWindowTitle(shownTitle.isEmpty() ? QStringLiteral(" ") : shownTitle);
    box.setObjectName(QStringLiteral("messageBox"));
    // The box lives on this stack frame; the QPointer lets Shutdown end it with done(0) while
    // exec() runs.
    d_->openBoxes.emplace_back(&box);
    const int button = box.exec();
    d_->openBoxes.erase(std::remove(d_->openBoxes.begin(), d_->openBoxes.end(), QPointer<QMessageBox>(&box)),
                        d_->openBoxes.end());
    // If Shutdown ran during exec(), the Escape answer is given whatever was returned.
    record.answer = d_->shuttingDown ? boxAnswer(0, style) : boxAnswer(button, style);
  }

  // The main window may have gone while the box was up.
  window = topLevel(d_->main);
  setOnTop(window, wasOnTop);
  d_->boxes.push_back(record);
  return record.answer;
}

void NotificationCenter::Shutdown() {
  // The click timer and the pending notice are cleared before halting, so nothing starts the popup
  // again.
  d_->shuttingDown = true;
  d_->closeAfterClick.stop();
  d_->updateNoticePending = false;
  if (d_->animator) d_->animator->Halt();
  if (d_->popup) d_->popup->hide();
  if (d_->balloon) d_->balloon->Clear();
  // Each done(0) makes that box's exec() return, and its ShowMessageBox records the Escape answer.
  for (const QPointer<QMessageBox>& box : d_->openBoxes)
    if (box) box->done(0);
}

bool NotificationCenter::ShuttingDown() const { return d_->shuttingDown; }

bool NotificationCenter::MessageBoxOpen() const { return !d_->openBoxes.empty(); }

void NotificationCenter::SetAutomaticAnswer(int answer) { d_->automaticAnswer = answer; }

std::vector<NotificationCenter::MessageBoxRecord> NotificationCenter::MessageBoxes() const {
  return d_->boxes;
}

// ---- info popup ----

PopupTextSize MeasurePopupText(const std::string& gbkText, int widthLimit) {
  // Example with limit 100: "abc\r\nde" gives widths 3*6+12 = 30 and 24, so {30, 24}; a 30-byte
  // line is 192 wide, adds (191)/100 = 1 line and sets the width to 100. Empty text is one line of
  // 12, and a trailing "\r\n" adds an empty line.
  static const std::string kLineBreak = "\r\n";
  int lines = 0;
  int widest = 0;
  bool wrapped = false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = gbkText.find(kLineBreak, start);
    const std::size_t length = (end == std::string::npos ? gbkText.size() : end) - start;
    // long long keeps length * 6 from overflowing for very long lines.
    const long long width = static_cast<long long>(length) * 6 + 12;
    ++lines;
    // A line wider than the limit takes as many more lines as it has whole limits
    // beyond the first; a limit of 0 or below would never end, so it wraps nothing.
    if (widthLimit > 0 && width > widthLimit) {
      wrapped = true;
      lines += static_cast<int>((width - 1) / widthLimit);
    } else if (width > widest) {
      widest = static_cast<int>(width);
    }
    if (end == std::string::npos) break;
    start = end + kLineBreak.size();
  }
  return {wrapped ? widthLimit : widest, lines * 12};
}

void NotificationCenter::InfoPopup(const std::string& title, const std::string& text,
                                   const std::string& link, std::function<void()> callback) {
  // Created on the first popup; the animator has no Qt parent and is owned by the unique_ptr.
  if (!d_->popup) {
    d_->popup = new InfoPopupWindow(d_->main);
    d_->animator = std::make_unique<PopupAnimator>(d_->popup, nullptr);
    // The close label cancels a pending click-close and hides with the latest animation type.
    connect(d_->popup, &InfoPopupWindow::closeRequested, this, [this] {
      d_->closeAfterClick.stop();
      if (!d_->popup->isVisible()) return;
      AnimateRequest hide;
      hide.show = false;
      hide.type = std::max(d_->lastAnimation, 1);
      d_->animator->Animate(hide);
    });
    connect(d_->popup, &InfoPopupWindow::textClicked, this, [this] {
      // Clicks during the delayed close are ignored, so one click runs the callback and link once.
      if (d_->closeAfterClick.isActive()) return;
      // Copied first because the callback may call InfoPopup, which replaces the link, callback
      // and generation.
      const int generation = d_->generation;
      const std::string clickedLink = d_->link;
      const std::function<void()> clickedCallback = d_->callback;
      d_->sounds.PlayClick();
      if (clickedCallback) clickedCallback();
      if (!clickedLink.empty()) OpenAddress(clickedLink);
      // A callback that showed a popup of its own keeps it.
      if (generation == d_->generation) d_->closeAfterClick.start(kClickCloseDelayMs);
    });
    // Queued so the notice's InfoPopup runs from the event loop, not inside the animator's hidden
    // emission.
    connect(d_->animator.get(), &PopupAnimator::hidden, this, [this] {
      if (!d_->updateNoticePending) return;
      d_->updateNoticePending = false;
      static const std::string kTitle = platform::Gbk("更新提示");
      static const std::string kText = platform::Gbk(
          "由于本软件的更新换代比较频繁，因此如果您想获得最新版的更完美体验，敬请随时关注软件最新版发布页。"
          "\r\n\r\n >>> 点击进入查看更新");
      InfoPopup(kTitle, kText, d_->releasePage, {});
    }, Qt::QueuedConnection);
  }

  // Also stops a click-close pending from the previous popup, so the new popup is not hidden by
  // it.
  ++d_->generation;
  d_->closeAfterClick.stop();
  const QString shownTitle = FromGbk(title);
  const QString shownText = FromGbk(text);
  d_->popup->SetTexts(shownTitle, shownText);
  // Lines wrap at half the screen's width.
  const PopupTextSize size = MeasurePopupText(text, PopupScreenWidth(d_->popup) / 2);
  d_->link = link;
  d_->callback = std::move(callback);
  // Clickable when there is a link or a callback.
  d_->popup->SetClickable(!d_->link.empty() || d_->callback);

  // Cycles 1, 2, ..., 7, 1; the first popup gets 1.
  d_->lastAnimation = d_->lastAnimation % 7 + 1;
  // Every popup, the update notice included, draws afresh and overwrites the pending flag, so a
  // later popup can cancel an earlier hit.
  const int number = d_->draw ? d_->draw() : std::uniform_int_distribution<int>(1, 50)(d_->random);
  d_->updateNoticePending = number == kUpdateNoticeNumber;
  d_->sounds.PlayPopup();

  AnimateRequest show;
  show.show = true;
  show.type = d_->lastAnimation;
  show.delayMs = kPopupStepMs;
  show.autoHide = true;
  // Saturates at the int maximum instead of overflowing.
  show.autoHideMs = static_cast<int>(std::min<long long>(
      static_cast<long long>(title.size() + text.size()) * kAutoHideMsPerByte,
      std::numeric_limits<int>::max()));
  // Padding around the text: a {30, 24} text gives a 50 by 74 window.
  show.width = size.width + 20;
  show.height = size.height + 50;
  show.title = shownTitle;
  show.text = shownText;
  // Recorded with the original GBK texts and the computed geometry.
  d_->popups.push_back({title, text, link, show.type, show.width, show.height, show.autoHideMs});
  d_->animator->Animate(show);
}

std::vector<NotificationCenter::PopupRecord> NotificationCenter::Popups() const {
  return d_->popups;
}

QWidget* NotificationCenter::PopupWindow() const { return d_->popup; }

PopupPhase NotificationCenter::CurrentPopupPhase() const {
  // Hidden before the first popup creates the animator.
  return d_->animator ? d_->animator->Phase() : PopupPhase::Hidden;
}

void NotificationCenter::SetReleasePage(const std::string& url) { d_->releasePage = url; }

void NotificationCenter::SetUpdateNoticeDraw(std::function<int()> draw) {
  d_->draw = std::move(draw);
}

void NotificationCenter::SetLinkOpener(std::function<void(const std::string&)> opener) {
  // A void opener is treated as always succeeding, so no warning balloon follows.
  d_->linkOpener = [opener = std::move(opener)](const std::string& target) {
    opener(target);
    return true;
  };
}

void NotificationCenter::SetAddressOpener(std::function<bool(const std::string&)> opener) {
  d_->linkOpener = std::move(opener);
}

bool NotificationCenter::OpenAddress(const std::string& gbkTarget) {
  const bool opened = d_->linkOpener ? d_->linkOpener(gbkTarget) : OpenInExplorer(gbkTarget);
  // The warning balloon (icon 2) names the target that nothing opened.
  if (!opened)
    TrayBalloon(platform::Gbk("无法打开"), platform::Gbk("没有找到可以打开它的程序：\r\n") + gbkTarget,
                2);  // warning
  return opened;
}

void NotificationCenter::PlayClickSound() { d_->sounds.PlayClick(); }

int NotificationCenter::PopupSoundsPlayed() const { return d_->sounds.PopupPlays(); }
int NotificationCenter::ClickSoundsPlayed() const { return d_->sounds.ClickPlays(); }

// ---- opening addresses ----

bool OpenInExplorer(const std::string& gbkTarget) {
  const auto utf8 = platform::GbkToUtf8(gbkTarget);
  // A failed or empty conversion opens nothing.
  if (!utf8 || utf8->empty()) return false;
  const QString target = QString::fromStdString(*utf8);
  QUrl url;
  // Targets with a scheme or mailto: are parsed strictly; an absolute path or an existing relative
  // one becomes a local file URL made absolute; anything else is interpreted by
  // QUrl::fromUserInput.
  if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
    url = QUrl(target, QUrl::StrictMode);
  else if (target.startsWith(QLatin1Char('/')) || QFileInfo::exists(target))
    url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
  else
    url = QUrl::fromUserInput(target);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace corvanel::shell
