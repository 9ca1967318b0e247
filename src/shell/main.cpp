// The desktop program: the main window on the folder named by the command line.
#include "shell/window/main_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTimer>

#include <cstdlib>
#include <string>

namespace {

QtMessageHandler defaultHandler = nullptr;

// Qt reports a missing sound server and a missing browser on the terminal. No sound
// device means silence, which is fine; an address that cannot be opened is told to the
// user in a balloon. Neither belongs on stderr.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("PulseAudioService: pa_context_connect()")) ||
      message.startsWith(QLatin1String("Unable to detect a web browser")))
    return;
  if (defaultHandler) defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  // The start path is every argument joined without separators, as the system gave them.
  std::string startPath;
  for (int i = 1; i < argc; ++i) startPath += argv[i];

  defaultHandler = qInstallMessageHandler(filterMessages);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvanel"));
  // Chinese text needs a CJK font; prefer the one the setup installs.
  for (const QString& family : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")}) {
    if (QFontDatabase::families().contains(family)) {
      QFont font(family);
      font.setPointSize(9);
      QApplication::setFont(font);
      break;
    }
  }

  corvanel::shell::MainWindow window({corvanel::shell::MainWindow::DefaultSettingsPath(), {}});
  window.show();
  QTimer::singleShot(0, &window, [&window, startPath] { window.RunStartup(startPath); });

  // CORVANEL_SCREENSHOT=FILE: save a picture of the window once the start path is loaded.
  if (const char* shot = std::getenv("CORVANEL_SCREENSHOT")) {
    const QString file = QString::fromLocal8Bit(shot);
    QTimer::singleShot(3000, &window, [&window, file] {
      window.RefreshTick();
      window.grab().save(file);
      QCoreApplication::exit(0);
    });
  }
  return app.exec();
}
