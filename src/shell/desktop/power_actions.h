// Shutting down, restarting, logging off, standby and hibernation through the desktop's
// system services: systemd-logind on the system bus, and for logging off the desktop
// session manager on the session bus when one runs.
#pragma once

#include <QDBusConnection>

#include <functional>

namespace corvanel::shell {

enum class PowerKind { PowerOff = 1, Reboot = 2, LogOff = 3, Suspend = 4, Hibernate = 5 };

// Sends the request without waiting; `done` is called on this thread with whether the
// service accepted it. `force`: logind is asked non-interactively (no authentication
// prompt), and logging off goes straight to logind's session termination instead of the
// session manager's orderly log-off.
void RequestPowerAction(PowerKind kind, bool force, const QDBusConnection& systemBus,
                        const QDBusConnection& sessionBus, QObject* context,
                        std::function<void(bool accepted)> done);

}  // namespace corvanel::shell
