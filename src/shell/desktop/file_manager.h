// The desktop's file manager over D-Bus: org.freedesktop.FileManager1.ShowItems opens a
// window on a path's folder with the path selected. Nothing passes through a shell.
#pragma once

#include <QString>

namespace corvanel::shell {

// Asks the file manager on the session bus to show the path (native form) selected. False
// when there is no session bus, no file manager answers, or it returns an error.
bool ShowItemInFileManager(const QString& nativePath, int timeoutMs = 5000);

}  // namespace corvanel::shell
