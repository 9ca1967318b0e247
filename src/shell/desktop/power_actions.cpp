/*
 * Builds one D-Bus method call for a power request, sends it asynchronously, and reports the
 * outcome through a callback. Power-off, reboot, suspend and hibernate always go to logind on the
 * system bus. An unforced log-off goes to a GNOME or KDE session manager found on the session bus,
 * and otherwise ends this session through logind. The callback runs when the reply arrives, or at
 * once with false when the chosen bus is not connected.
 */
#include "shell/desktop/power_actions.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace corvanel::shell {

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");

// Generous: an interactive request may wait for the user to authenticate.
constexpr int kCallTimeoutMs = 5 * 60 * 1000;

// Also false when the bus has no bus-daemon interface or the ownership query fails, so an
// unreachable bus looks the same as an absent service.
bool hasOwner(const QDBusConnection& bus, const QString& name) {
  if (!bus.isConnected() || !bus.interface()) return false;
  const QDBusReply<bool> reply = bus.interface()->isServiceRegistered(name);
  return reply.isValid() && reply.value();
}

// The logind session this process belongs to; "auto" lets logind pick the caller's one.
QString ownSessionId() {
  const QString id = qEnvironmentVariable("XDG_SESSION_ID");
  return id.isEmpty() ? QStringLiteral("auto") : id;
}

// The first session manager found wins, and GNOME's is checked before KDE's.
QDBusMessage logOffMessage(bool force, const QDBusConnection& sessionBus) {
  if (!force) {
    const QString gnome = QStringLiteral("org.gnome.SessionManager");
    if (hasOwner(sessionBus, gnome)) {
      // Mode 1: log off without the session manager's own confirmation (ours was asked).
      QDBusMessage m = QDBusMessage::createMethodCall(gnome, QStringLiteral("/org/gnome/SessionManager"),
                                                      gnome, QStringLiteral("Logout"));
      m << 1u;
      return m;
    }
    const QString kde = QStringLiteral("org.kde.Shutdown");
    if (hasOwner(sessionBus, kde))
      return QDBusMessage::createMethodCall(kde, QStringLiteral("/Shutdown"), kde, QStringLiteral("logout"));
  }
  QDBusMessage m = QDBusMessage::createMethodCall(kLogind, kLogindPath, kLogindManager,
                                                  QStringLiteral("TerminateSession"));
  m << ownSessionId();
  return m;
}

}  // namespace

void RequestPowerAction(PowerKind kind, bool force, const QDBusConnection& systemBus,
                        const QDBusConnection& sessionBus, QObject* context,
                        std::function<void(bool accepted)> done) {
  QDBusMessage message;
  bool onSessionBus = false;
  if (kind == PowerKind::LogOff) {
    message = logOffMessage(force, sessionBus);
    // Only the session-manager messages travel on the session bus; logind's TerminateSession goes
    // on the system bus.
    onSessionBus = message.service() != kLogind;
  } else {
    const char* method = kind == PowerKind::PowerOff ? "PowerOff"
                         : kind == PowerKind::Reboot ? "Reboot"
                         : kind == PowerKind::Suspend ? "Suspend"
                                                      : "Hibernate";
    message = QDBusMessage::createMethodCall(kLogind, kLogindPath, kLogindManager, QString::fromLatin1(method));
    message << !force;  // interactive
  }
  QDBusConnection bus = onSessionBus ? sessionBus : systemBus;
  if (!bus.isConnected()) {
    done(false);
    return;
  }
  // The watcher is a child of context, so destroying context before the reply deletes the watcher
  // and done is never called.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, kCallTimeoutMs), context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                   [watcher, done = std::move(done)] {
                     // Any D-Bus error reply counts as refused, including a time-out after five
                     // minutes.
                     const bool ok = !watcher->isError();
                     watcher->deleteLater();
                     done(ok);
                   });
}

}  // namespace corvanel::shell
