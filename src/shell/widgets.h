// Small widgets of the main window: the hyperlink label that titles a group box, the
// splitter bar, the busy pictures with their pause and stop buttons, and the status bar
// with its four parts.
#pragma once

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace corvanel::shell {

// The pages' controls, each created under its control name (objectName) at its design
// place.
namespace controls {
QCheckBox* check(QWidget* parent, QStringView name, QStringView caption, QRect r);
QRadioButton* radio(QWidget* parent, QStringView name, QStringView caption, QRect r);
// The same for a control of page `page` of the page registry, with the registry's caption.
QCheckBox* check(QWidget* parent, int page, const char* name, QRect r);
QRadioButton* radio(QWidget* parent, int page, const char* name, QRect r);
QLineEdit* edit(QWidget* parent, QStringView name, QRect r);
QComboBox* combo(QWidget* parent, QStringView name, QRect r);
QLabel* label(QWidget* parent, QStringView caption, QRect r);
}  // namespace controls

// A label that reports left and right clicks (links 链接框..., and labels with handlers).
class LinkLabel final : public QLabel {
  Q_OBJECT
 public:
  explicit LinkLabel(const QString& text, QWidget* parent = nullptr, bool looksLikeLink = true);
 Q_SIGNALS:
  void clicked();
  void rightClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// Reports right-button presses on any widget it is installed on, including presses on
// the widget's own children (the text field inside a date box), reported as the widget.
namespace controls {
// A hyperlink label (a group title or a command link) under its control name.
LinkLabel* link(QWidget* parent, QStringView name, QStringView caption, QRect r);
}  // namespace controls

class RightClickFilter final : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void Watch(QWidget* widget);
 Q_SIGNALS:
  void rightClicked(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHash<QObject*, QWidget*> owners_;
};

// Reports when a widget loses the keyboard focus.
class FocusOutFilter final : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void Watch(QWidget* widget);
 Q_SIGNALS:
  void focusLost(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// 分隔条: a vertical bar dragged with the mouse; reports the new left edge in its
// parent's coordinates.
class SplitterBar final : public QFrame {
  Q_OBJECT
 public:
  explicit SplitterBar(QWidget* parent = nullptr);
 Q_SIGNALS:
  void moved(int x);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int grab_ = 0;
};

// 图片框刷新 / 图片框更名: an animated busy strip with a pause toggle and a stop button.
class BusyPictureBox final : public QFrame {
  Q_OBJECT
 public:
  BusyPictureBox(const QString& name, const QString& caption, const QString& pauseName,
                 const QString& stopName, QSize size, QWidget* parent = nullptr);
  QToolButton* PauseButton() const { return pause_; }
  QToolButton* StopButton() const { return stop_; }
  // The animation plays only while the pause toggle is released and the box is shown.
  void SetAnimating(bool on);
  int Phase() const { return phase_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QString caption_;
  QToolButton* pause_;
  QToolButton* stop_;
  QTimer animation_;
  int phase_ = 0;
  int stripWidth_ = 0;
};

// 状态条: four parts side by side; part 3 takes the rest of the width.
class PartStatusBar final : public QFrame {
  Q_OBJECT
 public:
  explicit PartStatusBar(QWidget* parent = nullptr);
  void SetPartText(int part, const QString& text);
  QString PartText(int part) const;
  void SetPartWidth(int part, int width);  // parts 0 to 2
  QRect PartRect(int part) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutParts();
  std::array<QLabel*, 4> parts_{};
  std::array<QString, 4> texts_;
  std::array<int, 3> widths_{80, 80, 80};
};

}  // namespace corvanel::shell
