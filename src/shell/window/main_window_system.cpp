// The main window's system commands: the power actions of "&4、关闭系统", the file
// managers' context-menu entries of "&7、右键启动" and the update check.
#include "shell/window/main_window.h"

#include "platform/text_codec.h"
#include "run/version.h"
#include "shell/desktop/context_menu.h"
#include "shell/notify/notification_center.h"
#include "shell/desktop/power_actions.h"
#include "shell/text.h"
#include "shell/desktop/update_check.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QGuiApplication>

namespace corvanel::shell {

using platform::Gbk;

namespace {

// Indexed by kind - 1 in SystemAction, so the order must match kinds 1 to 5.
const char* const kPowerNames[] = {"关机", "重启", "注销", "休眠", "冬眠"};

}  // namespace

void MainWindow::SystemAction(int kind) {
  // Kinds outside 1 to 5 do nothing, and so the index below stays in range.
  if (kind < 1 || kind > 5) return;
  // Ctrl held at the moment of the choice (a shortcut with Ctrl counts as held).
  const bool force = (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  const std::string name = Gbk(kPowerNames[kind - 1]);
  // With the silent toggle checked, no confirmation is asked; otherwise any answer but Yes
  // cancels. The forced wording is added only when Ctrl is held.
  if (!Action(QStringLiteral("&6、沉默"))->isChecked()) {
    std::string text = Gbk("您确定要") + name + Gbk("吗?");
    if (force) text += Gbk("\r\n\r\n由于您按下了Ctrl键，因此若选择是将强制") + name;
    if (notifier_->ShowMessageBox(text, kMbYesNoQuestion, {}) != kIdYes) return;
  }
  // When systemBusAddress_ is set, that bus is used instead of the system bus. The connection name
  // includes the address, so a later call with the same address gets the named connection again.
  const QDBusConnection systemBus =
      systemBusAddress_.isEmpty() ? QDBusConnection::systemBus()
                                  : QDBusConnection::connectToBus(systemBusAddress_, QStringLiteral("corvanel-system ") + systemBusAddress_);
  // kind is cast straight to PowerKind, so that enum's values must follow the same 1 to 5 order.
  // Only a refused request shows a balloon.
  RequestPowerAction(static_cast<PowerKind>(kind), force, systemBus, QDBusConnection::sessionBus(), this,
                     [this, name](bool accepted) {
                       if (!accepted)
                         notifier_->TrayBalloon(Gbk("任务执行失败"), name + Gbk("操作执行失败！"),
                                                BalloonIcon::Warning);
                     });
}

void MainWindow::ShowPowerHelp() {
  // The statics are converted to GBK once, on the first call.
  static const std::string title = Gbk("操作提示");
  static const std::string text = Gbk(
      "注意在Windows95/98/ME下冬眠等同于休眠。\r\n\r\n"
      "在有些时候因为某些因素的阻碍会导致关闭失败，这时您就需要在单击菜单命令的同时按下Ctrl键来强制关闭！\r\n\r\n"
      "默认情况下在您单击关闭系统菜单命令时，程序都会弹出信息框来询问您是否确定操作，如果您不愿意每次都提示，"
      "可以勾选[沉默]菜单项，这样以后就不会再提示啦！");
  notifier_->InfoPopup(title, text, {}, {});
}

void MainWindow::AddContextMenu() {
  // The balloon reports whatever AddContextMenuEntries returns; the entries are written under
  // UserDataHome() and point at this executable.
  if (AddContextMenuEntries(UserDataHome(), QCoreApplication::applicationFilePath()))
    notifier_->TrayBalloon(Gbk("添加完毕"), Gbk("资源管理器的右键启动菜单项已添加！"), BalloonIcon::Information);
  else
    notifier_->TrayBalloon(Gbk("添加失败"), Gbk("右键启动菜单项未能全部写入，请检查用户数据目录的权限！"),
                           BalloonIcon::Warning);
}

void MainWindow::RemoveContextMenu() {
  if (RemoveContextMenuEntries(UserDataHome()))
    notifier_->TrayBalloon(Gbk("删除完毕"), Gbk("资源管理器的右键启动菜单项已删除！"), BalloonIcon::Information);
  else
    notifier_->TrayBalloon(Gbk("删除失败"), Gbk("右键启动菜单项未能全部删除，请检查用户数据目录的权限！"),
                           BalloonIcon::Warning);
}

void MainWindow::CheckForUpdate(bool verbose) {
  const std::string section = Gbk("检查更新");
  // The download page falls back to the release page. With no release page configured, nothing is
  // fetched, published stays empty, and the failure branch is taken.
  const std::string releasePage = settings_.ReadString(section, Gbk("发布页"), "");
  std::string downloadPage = settings_.ReadString(section, Gbk("下载页"), "");
  if (downloadPage.empty()) downloadPage = releasePage;
  const std::string current = kProgramVersion;

  if (verbose)
    notifier_->TrayBalloon(Gbk("检查更新"), Gbk("正在检测 Corvanel 是否有最新发布版..."), BalloonIcon::Information);
  std::string published;
  if (!releasePage.empty()) {
    HttpRequest request;
    request.address = FromGbk(releasePage);
    request.timeoutSeconds = updateTimeoutSeconds_;
    // The fetch is bounded by updateTimeoutSeconds_; PublishedVersion reads the version from the
    // raw page bytes.
    const QByteArray page = HttpFetch(request);
    published = PublishedVersion(std::string(page.constData(), static_cast<std::size_t>(page.size())));
  }
  if (published.empty()) {
    if (verbose)
      notifier_->TrayBalloon(Gbk("检查更新"), Gbk("检测最新版失败！请检查网络是否通畅以及有否被防火墙所阻止。"),
                             BalloonIcon::Error);
  } else if (IsNewerVersion(current, published)) {
    // Four parts are shown, joined by dots. The new-version popup shows even when verbose is
    // false, while the other outcomes are shown only when verbose is true.
    const auto parts = VersionParts(published);
    notifier_->InfoPopup(Gbk("已有新版本"),
                         Gbk("您的当前运行版本为：") + current + Gbk("  检测到已发布新版本，最新版本为：") +
                             parts[0] + "." + parts[1] + "." + parts[2] + "." + parts[3] +
                             Gbk("\r\n点击下载更新 >>>"),
                         downloadPage, {});
  } else if (verbose) {
    notifier_->TrayBalloon(Gbk("未发现新版本"), Gbk("您的当前运行版本为：") + current + Gbk("  未检测到新版本！"),
                           BalloonIcon::Information);
  }
  // Set on every outcome, failure included, so the activation check in changeEvent runs at most
  // once per run.
  updateCheckDone_ = true;
}

void MainWindow::changeEvent(QEvent* event) {
  // The base handler runs first, so isActiveWindow() already reflects the change being handled.
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !updateCheckDone_ &&
      !silentCheckRunning_) {
    // One silent check at a time: activations during the fetch start no second one.
    silentCheckRunning_ = true;
    CheckForUpdate(false);
    silentCheckRunning_ = false;
  }
}

}  // namespace corvanel::shell
