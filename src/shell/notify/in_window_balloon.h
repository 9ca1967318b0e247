// The balloon shown inside the main window where the desktop has no tray: a compact frame
// at the main window's bottom right, above the status bar and off the list's current row
// where it can be, that hides itself after a few seconds, when clicked (anywhere, or on
// its close button), or when cleared. It does not take the focus.
#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;
class QToolButton;

namespace corvanel::shell {

class InWindowBalloon : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kShowMs = 6000;

  explicit InWindowBalloon(QWidget* mainWindow);

  // icon: 0 none, 1 information, 2 warning, 3 error.
  void ShowBalloon(const QString& title, const QString& text, int icon);
  void Clear();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void place();

  QLabel* icon_;
  QLabel* title_;
  QLabel* text_;
  QToolButton* close_;
  QTimer hideTimer_;
};

}  // namespace corvanel::shell
