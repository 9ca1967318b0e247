// The instant preview's own window: a tab control with the pages "图像" (the picture box)
// and "文本" (a read-only edit box). Closing only hides it; a drag on the picture, or on
// the text with Ctrl held, moves the window.
#pragma once

#include <QImage>
#include <QPlainTextEdit>
#include <QWidget>

class QTabWidget;

namespace corvanel::shell {

// Shows an image at its own size, or scaled down to fit, centred.
class PreviewPicture final : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewPicture(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

class PreviewWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewWindow(QWidget* owner);

  PreviewPicture* Picture() const { return picture_; }
  QPlainTextEdit* TextBox() const { return text_; }
  int Page() const;
  void SetPage(int page);
  // Shows text in the edit box at the given point size.
  void SetText(const QString& text, int pointSize);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTabWidget* tabs_ = nullptr;
  PreviewPicture* picture_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QPoint dragOffset_;
  bool dragging_ = false;
};

}  // namespace corvanel::shell
