// The InfoPopup window and the animation that slides or fades it in and out. Everything
// runs on the window thread: each animation step is a timer tick, so the window keeps
// answering input, and a newer request simply stops the timers of the older one.
#pragma once

#include "shell/notify/notification_center.h"

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace corvanel::shell {

class InfoPopupWindow : public QWidget {
  Q_OBJECT

 public:
  // A borderless white tool window owned by `owner`, created hidden.
  explicit InfoPopupWindow(QWidget* owner);

  void SetTexts(const QString& title, const QString& text);
  // Clickable text: hand cursor and blue; otherwise the default cursor (still blue).
  void SetClickable(bool clickable);
  bool Clickable() const { return clickable_; }

  // A title shows on one line.
  static QString DisplayTitle(const QString& title);

 Q_SIGNALS:
  void closeRequested();
  void textClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setTextColour(const QColor& colour);

  QLabel* title_;
  QLabel* close_;
  QLabel* base_;
  QLabel* text_;
  bool clickable_ = false;
  QColor colour_;
};

// The right and bottom edges (exclusive) at which popups stand on `widget`'s screen: the
// available area's right edge, 30 pixels above the screen's bottom.
QPoint PopupEdges(const QWidget* widget);
// The width of `widget`'s screen.
int PopupScreenWidth(const QWidget* widget);

struct AnimateRequest {
  bool show = true;
  int type = 1;        // 1..6 slides, 7 fades
  int delayMs = 10;    // per step; outside 1..100 it becomes 10
  bool autoHide = false;
  int autoHideMs = 0;  // how long the popup stays shown before hiding itself
  int width = -1;      // -1: the window's current size
  int height = -1;
  bool hasEdges = false;  // false: the screen's popup edges
  int right = 0;
  int bottom = 0;
  QString title, text;  // put into the labels once the window has its size
};

class PopupAnimator : public QObject {
  Q_OBJECT

 public:
  PopupAnimator(InfoPopupWindow* window, QObject* parent);

  // Stops whatever animation or wait is running, at once, and starts this one.
  void Animate(AnimateRequest request);
  // Stops whatever runs and leaves the popup where it is; the phase becomes Hidden.
  void Halt();
  PopupPhase Phase() const { return phase_; }

 Q_SIGNALS:
  // A hide ran to its end; the popup is hidden.
  void hidden();

 private:
  void stop();
  void step();
  bool slideStep();
  void finish();
  void applyGeometry();

  QPointer<InfoPopupWindow> window_;
  AnimateRequest request_;
  QTimer stepTimer_;
  QTimer waitTimer_;
  PopupPhase phase_ = PopupPhase::Hidden;
  QRect final_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int dx_ = 1, dy_ = 1;
  int fadeStep_ = 0;
};

}  // namespace corvanel::shell
