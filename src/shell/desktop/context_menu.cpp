#include "shell/desktop/context_menu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvanel::shell {

namespace {

const QString kEntryName = QStringLiteral("Corvanel");

// A desktop entry's string value escapes backslashes (and control characters) once more.
QString desktopValue(const QString& text) {
  QString out;
  for (QChar c : text) {
    if (c == u'\\') out += QStringLiteral("\\\\");
    else if (c == u'\n') out += QStringLiteral("\\n");
    else if (c == u'\t') out += QStringLiteral("\\t");
    else if (c == u'\r') out += QStringLiteral("\\r");
    else out += c;
  }
  return out;
}

// The Exec value that starts the program with the field code (%f) as its one argument.
QString execLine(const QString& programPath, const QString& fieldCode) {
  return desktopValue(DesktopExecQuoted(programPath) + u' ' + fieldCode);
}

}  // namespace

QString DesktopExecQuoted(const QString& argument) {
  // Inside double quotes a backslash escapes `"`, '`', '$' and '\'; a percent sign is
  // written twice so that it is not read as a field code.
  QString out = QStringLiteral("\"");
  for (QChar c : argument) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
    if (c == u'%') out += u'%';
    out += c;
  }
  out += u'"';
  return out;
}

QString ShellQuoted(const QString& argument) {
  QString out = QStringLiteral("'");
  for (QChar c : argument) {
    if (c == u'\'') out += QStringLiteral("'\\''");
    else out += c;
  }
  out += u'\'';
  return out;
}

QString UserDataHome() {
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  return QDir::homePath() + QStringLiteral("/.local/share");
}

std::vector<ContextMenuFile> ContextMenuFiles(const QString& dataHome, const QString& programPath) {
  std::vector<ContextMenuFile> files;
  const QString exec = execLine(programPath, QStringLiteral("%f"));

  // "Open With" for folders and files; hidden from the application menu.
  files.push_back({dataHome + QStringLiteral("/applications/corvanel-context.desktop"),
                   (QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=") + kEntryName + QStringLiteral("\n"
                                   "Icon=corvanel\n"
                                   "Exec=") + exec + QStringLiteral("\n"
                                   "Terminal=false\n"
                                   "NoDisplay=true\n"
                                   "MimeType=inode/directory;application/octet-stream;\n")).toUtf8(),
                   false});

  // KDE's Dolphin: a service menu for every file and folder. KDE runs only executable
  // service menus from the user's folder.
  files.push_back({dataHome + QStringLiteral("/kio/servicemenus/corvanel.desktop"),
                   (QStringLiteral("[Desktop Entry]\n"
                                   "Type=Service\n"
                                   "MimeType=all/all;\n"
                                   "Actions=corvanel;\n"
                                   "X-KDE-Priority=TopLevel\n"
                                   "\n"
                                   "[Desktop Action corvanel]\n"
                                   "Name=") + kEntryName + QStringLiteral("\n"
                                   "Icon=corvanel\n"
                                   "Exec=") + exec + QStringLiteral("\n")).toUtf8(),
                   true});

  // Nemo: an action for one selected file or folder; Nemo quotes the path it puts for %F.
  files.push_back({dataHome + QStringLiteral("/nemo/actions/corvanel.nemo_action"),
                   (QStringLiteral("[Nemo Action]\n"
                                   "Name=") + kEntryName + QStringLiteral("\n"
                                   "Comment=") + kEntryName + QStringLiteral("\n"
                                   "Icon-Name=corvanel\n"
                                   "Exec=") + desktopValue(ShellQuoted(programPath)) + QStringLiteral(" %F\n"
                                   "Selection=s\n"
                                   "Extensions=any;\n")).toUtf8(),
                   false});

  // Nautilus: a script gets the selected names as its arguments and runs in the folder
  // shown; with nothing selected the folder itself is meant.
  files.push_back({dataHome + QStringLiteral("/nautilus/scripts/") + kEntryName,
                   (QStringLiteral("#!/bin/sh\n"
                                   "if [ \"$#\" -eq 0 ]; then set -- \"$PWD\"; fi\n"
                                   "case \"$1\" in /*) target=$1 ;; *) target=$PWD/$1 ;; esac\n"
                                   "exec ") + ShellQuoted(programPath) + QStringLiteral(" \"$target\"\n")).toUtf8(),
                   true});
  return files;
}

bool AddContextMenuEntries(const QString& dataHome, const QString& programPath) {
  bool all = true;
  for (const ContextMenuFile& f : ContextMenuFiles(dataHome, programPath)) {
    if (!QDir().mkpath(QFileInfo(f.path).absolutePath())) {
      all = false;
      continue;
    }
    QSaveFile out(f.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(f.content) != f.content.size()) {
      all = false;
      continue;
    }
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther;
    if (f.executable) mode |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    out.setPermissions(mode);
    if (!out.commit()) all = false;
  }
  return all;
}

bool RemoveContextMenuEntries(const QString& dataHome) {
  bool all = true;
  for (const ContextMenuFile& f : ContextMenuFiles(dataHome, QString())) {
    if (QFileInfo::exists(f.path) && !QFile::remove(f.path)) all = false;
  }
  return all;
}

}  // namespace corvanel::shell
