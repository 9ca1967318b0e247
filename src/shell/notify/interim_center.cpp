// Interim notification center so the window links before the real one lands.
#include "shell/notify/notification_center.h"

#include "platform/text_codec.h"

#include <QIcon>
#include <QMessageBox>
#include <QWidget>

#include <mutex>

namespace corvanel::shell {

// Holds the interim center's state: the window given at construction, whether a tray icon was
// requested, the automatic answer, and every balloon and popup recorded so far.
struct NotificationCenter::Private {
  QWidget* window = nullptr;
  bool tray = false;
  int answer = 0;
  std::vector<BalloonRecord> balloons;
  std::vector<PopupRecord> popups;
};

// Converts engine GBK text to a QString through the lossy conversion, so text that fails to
// convert still shows.
static QString q(const std::string& gbk) {
  return QString::fromStdString(platform::GbkToUtf8Lossy(gbk));
}

NotificationCenter::NotificationCenter(QWidget* mainWindow) : QObject(mainWindow), d_(new Private) {
  d_->window = mainWindow;
}
NotificationCenter::~NotificationCenter() { delete d_; }
void NotificationCenter::InstallTrayIcon(const QIcon&) { d_->tray = true; }
void NotificationCenter::RemoveTrayIcon() { d_->tray = false; }
bool NotificationCenter::TrayIconInstalled() const { return d_->tray; }
void NotificationCenter::TrayBalloon(const std::string& title, const std::string& text, int icon) {
  // The title keeps its first 63 bytes and the text its first 255, cut by byte count alone.
  BalloonRecord r{title.substr(0, 63), text.substr(0, 255), icon};
  d_->balloons.push_back(r);
  Q_EMIT balloonShown(q(r.title), q(r.text), icon);
}
void NotificationCenter::ClearTrayBalloon() {}
int NotificationCenter::ShowMessageBox(const std::string& text, int style, const std::string& title, bool) {
  // A nonzero automatic answer returns before any box is shown.
  if (d_->answer) return d_->answer;
  // Style 33 gives OK/Cancel, 36 Yes/No, and any other style OK alone.
  const auto buttons = style == 33 ? QMessageBox::Ok | QMessageBox::Cancel
                       : style == 36 ? QMessageBox::Yes | QMessageBox::No
                                     : QMessageBox::Ok;
  const auto b = QMessageBox::question(d_->window, q(title), q(text), buttons);
  // Any result other than OK, Cancel or Yes maps to 7.
  return b == QMessageBox::Ok ? 1 : b == QMessageBox::Cancel ? 2 : b == QMessageBox::Yes ? 6 : 7;
}
void NotificationCenter::InfoPopup(const std::string& title, const std::string& text,
                                   const std::string& link, std::function<void()>) {
  // Popups are only recorded, with animation 1 and zero width, height and auto-hide time; the
  // unnamed callback is not kept.
  d_->popups.push_back({title, text, link, 1, 0, 0, 0});
}
std::vector<NotificationCenter::BalloonRecord> NotificationCenter::Balloons() const { return d_->balloons; }
std::vector<NotificationCenter::PopupRecord> NotificationCenter::Popups() const { return d_->popups; }
void NotificationCenter::SetAutomaticAnswer(int answer) { d_->answer = answer; }

}  // namespace corvanel::shell
