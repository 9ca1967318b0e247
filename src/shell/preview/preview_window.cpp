/*
 * Implements the preview window and its picture widget. The window owns a tab control with the
 * picture on page 0 and the read-only text box on page 1, resized to the whole window on every
 * resize. An event filter on the picture and on the text's viewport turns left-button drags into
 * window moves. It prefers the window system's own move and otherwise tracks the mouse using
 * dragging_ and dragOffset_. Closing hides the window rather than destroying it.
 */
#include "shell/preview/preview_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QWindow>

namespace corvanel::shell {

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("图片框预览"));
  setAccessibleName(QStringLiteral("图片框预览"));
}

void PreviewPicture::SetImage(const QImage& image) {
  image_ = image;
  update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  QSize size = image_.size();
  // Only ever shrinks. An image larger than the widget on either side is scaled to fit with its
  // aspect kept: 800×400 in a 400×300 widget becomes 400×200, placed at (0, 50). Smaller images
  // keep their own size.
  if (size.width() > width() || size.height() > height()) size.scale(this->size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image_);
}

PreviewWindow::PreviewWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("PreviewWindow"));
  setAccessibleName(QStringLiteral("预览窗口"));
  setWindowTitle(QStringLiteral("预览"));
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("选择夹预览"));
  tabs_->setAccessibleName(QStringLiteral("选择夹预览"));
  // Created without a parent; addTab reparents both into the tab control.
  picture_ = new PreviewPicture;
  text_ = new QPlainTextEdit;
  text_->setObjectName(QStringLiteral("编辑框预览"));
  text_->setAccessibleName(QStringLiteral("编辑框预览"));
  text_->setReadOnly(true);
  // The text can be selected with mouse or keyboard but not edited.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  tabs_->addTab(picture_, QStringLiteral("图像"));
  tabs_->addTab(text_, QStringLiteral("文本"));
  // The text box's filter goes on its viewport, which is the widget that receives its mouse
  // events.
  picture_->installEventFilter(this);
  text_->viewport()->installEventFilter(this);
  setGeometry(50, 50, 400, 300);
}

int PreviewWindow::Page() const { return tabs_->currentIndex(); }

void PreviewWindow::SetPage(int page) { tabs_->setCurrentIndex(page); }

void PreviewWindow::SetText(const QString& text, int pointSize) {
  QFont font = text_->font();
  // The point size is set on the text box's own font, so it also applies to later texts until
  // changed.
  font.setPointSize(pointSize);
  text_->setFont(font);
  text_->setPlainText(text);
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window alive while hiding it, so its content and position remain
  // for the next show.
  event->ignore();
  hide();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // No layout is used, so the tab control is sized by hand.
  tabs_->setGeometry(rect());
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool onText = watched == text_->viewport();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) break;
      // On the text box only a Ctrl+left press starts a move, so a plain drag still selects text
      // and the event goes on to normal handling.
      if (onText && !(e->modifiers() & Qt::ControlModifier)) break;
      // The window system moves the window where it can (as a title-bar drag); elsewhere
      // the window follows the mouse.
      if (windowHandle() && windowHandle()->startSystemMove()) return true;
      dragging_ = true;
      // The offset from the frame's top-left to the cursor keeps the grab point under the mouse. A
      // press at global (300, 200) with the frame at (50, 50) gives (250, 150).
      dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
      return true;
    }
    case QEvent::MouseMove:
      if (dragging_) {
        move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_);
        return true;
      }
      break;
    // Release ends only the fallback drag. During a system move dragging_ was never set, so the
    // release passes through.
    case QEvent::MouseButtonRelease:
      if (dragging_) {
        dragging_ = false;
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace corvanel::shell
