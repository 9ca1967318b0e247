/*
 * Asks the session bus's FileManager1 service to show one item, through a single call that blocks
 * for up to timeoutMs.
 */
#include "shell/desktop/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

namespace corvanel::shell {

bool ShowItemInFileManager(const QString& nativePath, int timeoutMs) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  const QString uri = QString::fromLatin1(QUrl::fromLocalFile(nativePath).toEncoded());
  // ShowItems takes a list of URIs and a startup id, which is left empty here.
  call << QStringList{uri} << QString();
  const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  // An error reply or a timeout gives false.
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace corvanel::shell
