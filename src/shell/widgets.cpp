/*
 * Builds the plain widgets that pages are assembled from, all placed with absolute geometry rather
 * than layouts. Each controls helper creates one child widget owned by its parent and gives it an
 * object name. The page-and-name overloads first look the name and caption up in the page
 * registry. The other classes turn mouse and focus events into signals, or paint and place their
 * own parts from sizes given at construction or through setters.
 */
#include "shell/widgets.h"

#include "shell/pages/pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace corvanel::shell {

namespace controls {

QCheckBox* check(QWidget* parent, QStringView name, QStringView caption, QRect r) {
  auto* b = new QCheckBox(caption.toString(), parent);
  b->setObjectName(name.toString());
  b->setGeometry(r);
  return b;
}

QRadioButton* radio(QWidget* parent, QStringView name, QStringView caption, QRect r) {
  auto* b = new QRadioButton(caption.toString(), parent);
  b->setObjectName(name.toString());
  b->setGeometry(r);
  return b;
}

QCheckBox* check(QWidget* parent, int page, const char* name, QRect r) {
  // The widget takes the name stored in the registry entry, not the key passed in.
  const ControlInfo& info = RegistryControl(page, name);
  return check(parent, QString::fromStdString(info.name), QString::fromStdString(info.caption), r);
}

QRadioButton* radio(QWidget* parent, int page, const char* name, QRect r) {
  const ControlInfo& info = RegistryControl(page, name);
  return radio(parent, QString::fromStdString(info.name), QString::fromStdString(info.caption), r);
}

QLineEdit* edit(QWidget* parent, QStringView name, QRect r) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name.toString());
  e->setGeometry(r);
  return e;
}

QComboBox* combo(QWidget* parent, QStringView name, QRect r) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name.toString());
  c->setGeometry(r);
  return c;
}

// The only helper here that sets no object name.
QLabel* label(QWidget* parent, QStringView caption, QRect r) {
  auto* l = new QLabel(caption.toString(), parent);
  l->setGeometry(r);
  return l;
}

LinkLabel* link(QWidget* parent, QStringView name, QStringView caption, QRect r) {
  auto* l = new LinkLabel(caption.toString(), parent);
  l->setObjectName(name.toString());
  l->setGeometry(r);
  return l;
}

}  // namespace controls

// With looksLikeLink false the label keeps a plain look but still emits both click signals.
LinkLabel::LinkLabel(const QString& text, QWidget* parent, bool looksLikeLink) : QLabel(text, parent) {
  if (looksLikeLink) {
    setStyleSheet(QStringLiteral("QLabel { color: #0000ff; text-decoration: underline; }"));
    setCursor(Qt::PointingHandCursor);
  }
  setAutoFillBackground(true);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT clicked();
  else if (event->button() == Qt::RightButton) Q_EMIT rightClicked();
  // QLabel's own handling still runs after the signal.
  QLabel::mousePressEvent(event);
}

// owners_ maps the widget and every descendant that exists now to widget, so a right-click on any
// of them reports widget. Children added later are not watched.
void RightClickFilter::Watch(QWidget* widget) {
  owners_.insert(widget, widget);
  widget->installEventFilter(this);
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    owners_.insert(child, widget);
    child->installEventFilter(this);
  }
}

bool RightClickFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // An object missing from owners_ reports itself. The static_cast holds because Watch installs
    // this filter only on widgets.
    Q_EMIT rightClicked(owners_.value(watched, static_cast<QWidget*>(watched)));
    return true;
  }
  // Context-menu events are swallowed on every watched widget, and the right-button press above is
  // consumed too, so built-in menus such as a line edit's never open.
  if (event->type() == QEvent::ContextMenu) return true;
  return QObject::eventFilter(watched, event);
}

void FocusOutFilter::Watch(QWidget* widget) { widget->installEventFilter(this); }

bool FocusOutFilter::eventFilter(QObject* watched, QEvent* event) {
  // Reports the focus loss but lets the event continue.
  if (event->type() == QEvent::FocusOut) Q_EMIT focusLost(static_cast<QWidget*>(watched));
  return QObject::eventFilter(watched, event);
}

SplitterBar::SplitterBar(QWidget* parent) : QFrame(parent) {
  setCursor(Qt::SplitHCursor);
  setFrameShape(QFrame::VLine);
  setFrameShadow(QFrame::Raised);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
  // Remembers how far into the bar the press landed, in bar coordinates.
  grab_ = event->position().toPoint().x();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // The new left edge in the parent's coordinates: the cursor's parent x minus the grab offset.
  // Grabbed 2 pixels in with the cursor at 302 gives 300. The bar does not move itself; a slot on
  // moved has to do that.
  const int x = mapToParent(event->position().toPoint()).x() - grab_;
  Q_EMIT moved(x);
}

BusyPictureBox::BusyPictureBox(const QString& name, const QString& caption, const QString& pauseName,
                               const QString& stopName, QSize size, QWidget* parent)
    : QFrame(parent), caption_(caption) {
  setObjectName(name);
  setFixedSize(size);
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  pause_ = new QToolButton(this);
  pause_->setObjectName(pauseName);
  pause_->setText(QStringLiteral("暂停"));
  pause_->setCheckable(true);
  pause_->setToolTip(QStringLiteral("若正在计算则暂停或继续计算，若正在读入则暂停或继续读入"));
  stop_ = new QToolButton(this);
  stop_->setObjectName(stopName);
  stop_->setText(QStringLiteral("停止"));
  stop_->setToolTip(QStringLiteral("若正在计算则停止计算，若正在读入则停止读入"));
  const int buttonWidth = 36;
  // The strip takes the width left after two 36-pixel buttons and 8 pixels of margin. A 200-wide
  // box gives 120, with the buttons at x 124 and 160.
  stripWidth_ = size.width() - 2 * buttonWidth - 8;
  pause_->setGeometry(stripWidth_ + 4, 3, buttonWidth, size.height() - 6);
  stop_->setGeometry(stripWidth_ + 4 + buttonWidth, 3, buttonWidth, size.height() - 6);
  animation_.setInterval(80);
  connect(&animation_, &QTimer::timeout, this, [this] {
    // The phase wraps at 1000. Only the strip and its margin are repainted, not the buttons.
    phase_ = (phase_ + 1) % 1000;
    update(QRect(0, 0, stripWidth_ + 4, height()));
  });
}

void BusyPictureBox::SetAnimating(bool on) {
  // The timer runs only while the box is visible. A request made while hidden is not remembered;
  // showEvent decides by the pause button alone.
  if (on && isVisible()) animation_.start();
  else animation_.stop();
}

void BusyPictureBox::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // On show the animation follows the pause button, not the last SetAnimating call.
  SetAnimating(!pause_->isChecked());
}

void BusyPictureBox::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  animation_.stop();
}

void BusyPictureBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  const QRect strip(4, 4, stripWidth_, height() - 8);
  p.fillRect(strip, QColor(232, 240, 255));
  // A band of blocks running from left to right.
  const int block = 8;
  const int count = 4;
  // span is the strip width plus the band's length of 4 blocks of 8 with 2-pixel gaps, 40 pixels.
  // That lets the band enter on the left and leave fully on the right before offset wraps. At 6
  // pixels per tick, a 120-wide strip gives span 160, a pass of about 27 ticks.
  const int span = strip.width() + count * (block + 2);
  const int offset = (phase_ * 6) % span;
  for (int i = 0; i < count; ++i) {
    // Block i trails the leading block by i × 10 pixels. Clipping to the strip hides the parts
    // outside it, and fully hidden blocks are skipped. Alpha falls from 255 to 205, 155 and 105.
    const int x = strip.left() + offset - i * (block + 2) - block;
    const QRect r = QRect(x, strip.top() + 2, block, strip.height() - 4).intersected(strip);
    if (r.isValid()) p.fillRect(r, QColor(40, 90, 200, 255 - i * 50));
  }
  p.setPen(Qt::black);
  // The caption is drawn last, over the moving blocks.
  p.drawText(strip, Qt::AlignCenter, caption_);
}

PartStatusBar::PartStatusBar(QWidget* parent) : QFrame(parent) {
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Plain text format, so any markup in a status text is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setIndent(3);
    parts_[static_cast<std::size_t>(i)] = label;
  }
}

void PartStatusBar::SetPartText(int part, const QString& text) {
  // Only parts 0 to 3 exist; any other index is ignored.
  if (part < 0 || part > 3) return;
  texts_[static_cast<std::size_t>(part)] = text;
  QString oneLine = text;
  // The label shows a single line, with each CRLF turned into two spaces. The tooltip and PartText
  // keep the original text.
  oneLine.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
  auto* label = parts_[static_cast<std::size_t>(part)];
  label->setText(oneLine);
  label->setToolTip(text);
}

QString PartStatusBar::PartText(int part) const {
  return part >= 0 && part <= 3 ? texts_[static_cast<std::size_t>(part)] : QString();
}

void PartStatusBar::SetPartWidth(int part, int width) {
  // Only the first three parts have a stored width; part 3 takes whatever remains.
  if (part < 0 || part > 2) return;
  widths_[static_cast<std::size_t>(part)] = width;
  layoutParts();
}

QRect PartStatusBar::PartRect(int part) const {
  int left = 0;
  // left is the sum of the widths before part. With widths 100, 80 and 60 on a 400-wide bar, part
  // 3 starts at 240 and is 160 wide, never less than 0.
  for (int i = 0; i < part && i < 3; ++i) left += widths_[static_cast<std::size_t>(i)];
  const int w = part < 3 ? widths_[static_cast<std::size_t>(part)] : std::max(0, width() - left);
  return QRect(left, 0, w, height());
}

void PartStatusBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  layoutParts();
}

void PartStatusBar::layoutParts() {
  for (int i = 0; i < 4; ++i) parts_[static_cast<std::size_t>(i)]->setGeometry(PartRect(i));
}

}  // namespace corvanel::shell
