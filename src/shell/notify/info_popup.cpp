/*
 * Draws a frameless, non-activating popup with a title band, a tick that closes it and a text
 * area, and animates it in and out at the screen's bottom right. PopupAnimator moves through
 * Showing, Shown, Hiding and Hidden. Animate picks the start rectangle for one of seven effects,
 * and the step timer grows, shrinks or fades the window. finish then either puts in the texts and
 * starts the optional auto-hide wait, or hides the window and emits hidden. InfoPopupWindow
 * reports close and text clicks as signals rather than acting on them.
 */
#include "shell/notify/info_popup.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

namespace corvanel::shell {
namespace {

constexpr int kTitleHeight = 30;
constexpr int kCloseWidth = 24;
constexpr int kTextMargin = 10;
constexpr int kLineHeight = 12;
// The popup's size allows 12 pixels per line; the text is set smaller, so its lines keep
// apart.
constexpr int kTextPixelSize = 10;
constexpr int kBottomGap = 30;
constexpr int kFadeSteps = 256;

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

QScreen* screenOf(const QWidget* widget) {
  if (widget && widget->screen()) return widget->screen();
  return QGuiApplication::primaryScreen();
}

}  // namespace

QPoint PopupEdges(const QWidget* widget) {
  const QScreen* screen = screenOf(widget);
  // With no screen, the edges fall back to 1024 and 738.
  if (!screen) return {1024, 768 - kBottomGap};
  const QRect available = screen->availableGeometry();
  const QRect whole = screen->geometry();
  // The right edge comes from the screen's available area, but the bottom comes from the whole
  // screen, raised by 30 pixels.
  return {available.x() + available.width(), whole.y() + whole.height() - kBottomGap};
}

int PopupScreenWidth(const QWidget* widget) {
  const QScreen* screen = screenOf(widget);
  return screen ? screen->geometry().width() : 1024;
}

InfoPopupWindow::InfoPopupWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("InfoPopup"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  QFont font = this->font();
  font.setPixelSize(kLineHeight);

  const auto makeLabel = [&](const QString& name, const QRect& geometry) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    // Each label's events go through eventFilter, which turns enters, leaves and left-button
    // releases into colour changes and signals.
    label->installEventFilter(this);
    return label;
  };
  title_ = makeLabel(QStringLiteral("标签标题"), {0, 0, 272, 30});
  close_ = makeLabel(QStringLiteral("标签关闭"), {272, 0, 24, 30});
  base_ = makeLabel(QStringLiteral("标签垫底"), {0, 30, 296, 167});
  text_ = makeLabel(QStringLiteral("标签文本"), {10, 40, 160, 80});
  QFont textFont = font;
  textFont.setPixelSize(kTextPixelSize);
  text_->setFont(textFont);

  QFont bold = font;
  bold.setBold(true);
  title_->setFont(bold);
  title_->setIndent(6);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette band = title_->palette();
  band.setColor(QPalette::Window, QColor(0xDD, 0xE8, 0xF5));
  band.setColor(QPalette::WindowText, QColor(0x1F, 0x3A, 0x5F));
  for (QLabel* label : {title_, close_}) {
    label->setPalette(band);
    label->setAutoFillBackground(true);
  }
  close_->setText(QStringLiteral("√"));
  close_->setFont(bold);
  close_->setAlignment(Qt::AlignCenter);
  close_->setCursor(Qt::PointingHandCursor);

  base_->setAutoFillBackground(true);
  base_->setPalette(white);

  text_->setWordWrap(true);
  text_->setTextFormat(Qt::RichText);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->raise();
  setTextColour(kBlue);

  resize(324, 223);
}

void InfoPopupWindow::SetTexts(const QString& title, const QString& text) {
  // Line breaks in the title become spaces, keeping the title to the single line of the band.
  title_->setText(DisplayTitle(title));
  // Screen readers read the popup as its title and text.
  setAccessibleName(DisplayTitle(title));
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setAccessibleDescription(plain);
  if (text.isEmpty()) {
    text_->clear();
    return;
  }
  // The popup's size allows 12 pixels per line, so the lines are set that close.
  QString html = text.toHtmlEscaped();
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  text_->setText(QStringLiteral("<div style=\"line-height:%1px; -qt-line-height-type:fixed\">%2</div>").arg(kLineHeight).arg(html));
}

QString InfoPopupWindow::DisplayTitle(const QString& title) {
  QString out = title;
  out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  out.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return out;
}

void InfoPopupWindow::SetClickable(bool clickable) {
  clickable_ = clickable;
  setTextColour(kBlue);
  if (clickable)
    text_->setCursor(Qt::PointingHandCursor);
  else
    text_->unsetCursor();
}

void InfoPopupWindow::setTextColour(const QColor& colour) {
  // Skipping an unchanged colour avoids resetting the palette on every enter and leave.
  if (colour_ == colour) return;
  colour_ = colour;
  QPalette palette = text_->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  text_->setPalette(palette);
}

void InfoPopupWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width();
  const int h = height();
  const int titleWidth = std::max(0, w - kCloseWidth);
  title_->setGeometry(0, 0, titleWidth, kTitleHeight);
  close_->setGeometry(titleWidth, 0, kCloseWidth, kTitleHeight);
  const int baseHeight = std::max(0, h - kTitleHeight);
  base_->setGeometry(0, kTitleHeight, w, baseHeight);
  // The text keeps a 10-pixel margin inside the base: at 324 by 223 it gets 304 by 173 at (10,
  // 40).
  text_->setGeometry(kTextMargin, kTitleHeight + kTextMargin, std::max(0, w - 2 * kTextMargin),
                     std::max(0, baseHeight - 2 * kTextMargin));
}

void InfoPopupWindow::closeEvent(QCloseEvent* event) {
  // The window is only ever hidden, by its own animation.
  event->ignore();
  Q_EMIT closeRequested();
}

bool InfoPopupWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
      if (clickable_ && watched == text_) setTextColour(kRed);
      // Entering the base also restores blue, since the pointer has then left the text.
      if (clickable_ && watched == base_) setTextColour(kBlue);
      break;
    case QEvent::Leave:
      if (clickable_ && watched == text_) setTextColour(kBlue);
      break;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      const auto* label = static_cast<QWidget*>(watched);
      // The release must fall inside the label that got the press, so dragging off it before
      // releasing cancels the click.
      if (!label->rect().contains(mouse->position().toPoint())) break;
      if (watched == close_) Q_EMIT closeRequested();
      if (watched == text_ && clickable_) Q_EMIT textClicked();
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

PopupAnimator::PopupAnimator(InfoPopupWindow* window, QObject* parent)
    : QObject(parent), window_(window) {
  stepTimer_.setTimerType(Qt::PreciseTimer);
  waitTimer_.setSingleShot(true);
  waitTimer_.setTimerType(Qt::PreciseTimer);
  connect(&stepTimer_, &QTimer::timeout, this, &PopupAnimator::step);
  // The wait ends in a hide that uses the same effect and step delay as the show.
  connect(&waitTimer_, &QTimer::timeout, this, [this] {
    AnimateRequest hide;
    hide.show = false;
    hide.type = request_.type;
    hide.delayMs = request_.delayMs;
    Animate(hide);
  });
}

void PopupAnimator::stop() {
  stepTimer_.stop();
  waitTimer_.stop();
}

void PopupAnimator::Halt() {
  stop();
  // Only the timers stop; the window keeps whatever geometry, opacity and visibility it had.
  phase_ = PopupPhase::Hidden;
}

void PopupAnimator::Animate(AnimateRequest request) {
  stop();
  if (!window_) {
    phase_ = PopupPhase::Hidden;
    return;
  }
  request_ = std::move(request);
  // Types outside 1 to 7 are clamped, e.g. 9 becomes the fade; a delay outside 1 to 100 ms becomes
  // 10.
  request_.type = std::clamp(request_.type, 1, 7);
  if (request_.delayMs < 1 || request_.delayMs > 100) request_.delayMs = 10;
  if (!request_.hasEdges) {
    const QPoint edges = PopupEdges(window_);
    request_.right = edges.x();
    request_.bottom = edges.y();
  }
  const QRect current = window_->geometry();
  if (request_.width < 0) request_.width = current.width();
  if (request_.height < 0) request_.height = current.height();
  const int w = request_.width;
  const int h = request_.height;

  // The texts stay empty while the window changes size and come back in finish.
  window_->SetTexts({}, {});

  dx_ = w / 10;
  dy_ = h / 10;
  // Normally each step is a tenth of each side: 324 by 223 gives 32 and 22. A side under 10 would
  // give a step of 0, so the step then comes from the ratio of the sides, e.g. 5 by 40 gives dx 1
  // and dy 8.
  if (w < 10 || h < 10) {
    if (h < w) {
      dx_ = w / std::max(h, 1);
      dy_ = 1;
    } else {
      dx_ = 1;
      dy_ = h / std::max(w, 1);
    }
  }
  dx_ = std::max(dx_, 1);
  dy_ = std::max(dy_, 1);

  // Only the fade changes opacity, so the other effects restore the full opacity an earlier fade
  // may have left low.
  if (request_.type != 7 && window_->windowOpacity() < 1.0) window_->setWindowOpacity(1.0);
  final_ = QRect(request_.right - w, request_.bottom - h, w, h);
  fadeStep_ = 0;

  if (request_.show) {
    phase_ = PopupPhase::Showing;
    const int right = request_.right;
    const int bottom = request_.bottom;
    switch (request_.type) {
      // Starting rectangles: 1 grows from the corner, 2 rises at full width, 3 widens leftwards at
      // full height, 4 grows from the centre, 5 opens from the horizontal middle line, and 6 from
      // the vertical middle line. The default, 7, fades in at the final place.
      case 1: left_ = right, top_ = bottom, width_ = 0, height_ = 0; break;
      case 2: left_ = right - w, top_ = bottom, width_ = w, height_ = 0; break;
      case 3: left_ = right, top_ = bottom - h, width_ = 0, height_ = h; break;
      case 4: left_ = right - w / 2, top_ = bottom - h / 2, width_ = 0, height_ = 0; break;
      case 5: left_ = right - w, top_ = bottom - h / 2, width_ = w, height_ = 0; break;
      case 6: left_ = right - w / 2, top_ = bottom - h, width_ = 0, height_ = h; break;
      default:
        left_ = final_.x(), top_ = final_.y(), width_ = w, height_ = h;
        window_->setWindowOpacity(0.0);
        break;
    }
    applyGeometry();
    window_->show();
  } else {
    // Hiding a window that is not visible ends at once, without emitting hidden.
    if (!window_->isVisible()) {
      phase_ = PopupPhase::Hidden;
      return;
    }
    phase_ = PopupPhase::Hiding;
    left_ = current.x(), top_ = current.y(), width_ = current.width(), height_ = current.height();
  }
  stepTimer_.start(request_.delayMs);
}

void PopupAnimator::applyGeometry() {
  // At least 1 by 1, since shrinking can drive a side to zero or below.
  if (window_) window_->setGeometry(left_, top_, std::max(width_, 1), std::max(height_, 1));
}

bool PopupAnimator::slideStep() {
  const int type = request_.type;
  const bool horizontal = type == 1 || type == 3 || type == 4 || type == 6;
  const bool vertical = type == 1 || type == 2 || type == 4 || type == 5;
  // Types 4 to 6 grow from the middle, on both sides.
  const int factor = type >= 4 ? 2 : 1;

  if (request_.show) {
    // A dimension that has reached its target stops changing, so no frame overshoots.
    if (horizontal && width_ < request_.width) {
      const int grown = std::min(width_ + factor * dx_, request_.width);
      // Moving the origin by the growth divided by the factor, rounded up, keeps the growth
      // centred for types 4 to 6; e.g. a width going from 320 to 324 moves left by 2.
      left_ -= (grown - width_ + factor - 1) / factor;
      width_ = grown;
    }
    if (vertical && height_ < request_.height) {
      const int grown = std::min(height_ + factor * dy_, request_.height);
      top_ -= (grown - height_ + factor - 1) / factor;
      height_ = grown;
    }
    return (!horizontal || width_ >= request_.width) && (!vertical || height_ >= request_.height);
  }

  if (horizontal && width_ > 0) {
    left_ += dx_;
    // Shrinks toward the same edge or centre the show grew from: the origin moves by one step
    // while the size loses factor steps.
    width_ -= factor * dx_;
  }
  if (vertical && height_ > 0) {
    top_ += dy_;
    height_ -= factor * dy_;
  }
  // Types 1 and 4 end only when both sides reach zero; the other types end on their single
  // changing side.
  if (horizontal && vertical) return width_ <= 0 && height_ <= 0;
  return horizontal ? width_ < 1 : height_ < 1;
}

void PopupAnimator::step() {
  if (!window_) {
    stop();
    phase_ = PopupPhase::Hidden;
    return;
  }
  if (request_.type == 7) {
    ++fadeStep_;
    // Showing steps the opacity from 0 to 255 out of 255, and hiding from 255 down to 0; 256 steps
    // at the default 10 ms take about 2.6 s.
    const int alpha = request_.show ? fadeStep_ - 1 : kFadeSteps - fadeStep_;
    window_->setWindowOpacity(alpha / 255.0);
    if (fadeStep_ >= kFadeSteps) finish();
    return;
  }
  const bool ended = slideStep();
  applyGeometry();
  if (ended) finish();
}

void PopupAnimator::finish() {
  stepTimer_.stop();
  if (request_.show) {
    window_->setGeometry(final_);
    window_->SetTexts(request_.title, request_.text);
    phase_ = PopupPhase::Shown;
    if (request_.autoHide) waitTimer_.start(request_.autoHideMs);
    return;
  }
  window_->hide();
  window_->SetTexts(request_.title, request_.text);
  phase_ = PopupPhase::Hidden;
  // hidden is emitted only after a hide animation completes, never from Halt or for a window that
  // was already hidden.
  Q_EMIT hidden();
}

}  // namespace corvanel::shell
