// The file managers' context-menu entries that start the program on a clicked file, folder
// or drive: an "Open With" desktop entry, a KDE service menu, a Nemo action and a Nautilus
// script, all under the user's data folder ($XDG_DATA_HOME, else ~/.local/share).
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace corvanel::shell {

struct ContextMenuFile {
  QString path;        // absolute
  QByteArray content;  // UTF-8
  bool executable = false;
};

// The files that the entries consist of, for the program at `programPath` (absolute).
std::vector<ContextMenuFile> ContextMenuFiles(const QString& dataHome, const QString& programPath);

// The user's data folder.
QString UserDataHome();

// Writes every entry (replacing earlier ones); returns whether all were written.
bool AddContextMenuEntries(const QString& dataHome, const QString& programPath);
// Deletes exactly the files that adding writes; returns whether none is left.
bool RemoveContextMenuEntries(const QString& dataHome);

// Quoting of one argument: for a desktop entry's Exec key (before the key's own escapes are
// applied) and for a POSIX shell.
QString DesktopExecQuoted(const QString& argument);
QString ShellQuoted(const QString& argument);

}  // namespace corvanel::shell
